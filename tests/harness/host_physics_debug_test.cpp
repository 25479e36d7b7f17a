#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/host/host.h"
#include "platform/physics/physics.h"
#include "platform/display/shapes.h"

namespace {

namespace fs = std::filesystem;

struct PixelFile {
  SDL_Surface* surface;
  explicit PixelFile(const fs::path& file) : surface(IMG_Load(file.string().c_str())) {}
  ~PixelFile() { SDL_FreeSurface(surface); }
  // The greenest pixel of the column x between rows y0 and y1: thin lines fall between rows.
  int greenest(int x, int y0, int y1) const {
    int best = 0;
    for (int y = y0; y <= y1; ++y) best = std::max(best, static_cast<int>(at(x, y).g));
    return best;
  }
  SDL_Color at(int x, int y) const {
    SDL_Color c{};
    const Uint32 p = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                                                      x * surface->format->BytesPerPixel);
    SDL_GetRGBA(p, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
};

// A body under an opaque panel that covers the whole stage: only the overlay can show it.
TEST(HostPhysicsDebug, OverlayDrawsTheWorldAboveTheWholeStage) {
  const fs::path dir = fs::path(testing::TempDir()) / "host_physics_debug";
  fs::create_directories(dir);
  platform::HostOptions options;
  options.window = false;
  options.clock = platform::ClockMode::virtualTime;
  options.resourceFolder = STILLO_ASSETS_DIR;
  options.documentsFolder = dir;
  platform::Host host(options);
  ASSERT_TRUE(host.ok());
  auto& panel = host.stage().add<platform::Rect>(320, 480);
  panel.setPosition(160, 240);
  panel.setFillColor({0.5f, 0.0f, 0.0f, 1.0f});
  host.engine().physics->createBody({.type = platform::BodyType::staticBody, .position = {100, 200}},
                                    std::vector{platform::FixtureElement::box(60, 40)});

  EXPECT_FALSE(host.physicsDebug());
  const fs::path off = dir / "off.png", on = dir / "on.png";
  ASSERT_TRUE(host.saveScreenshot(off.string()));
  host.setPhysicsDebug(true);
  ASSERT_TRUE(host.saveScreenshot(on.string()));

  const PixelFile plain(off), debug(on);
  ASSERT_TRUE(plain.surface && debug.surface);
  const int edgeX = 100, edgeY = 200 - 20;  // the middle of the box's top edge
  EXPECT_EQ(plain.greenest(edgeX, edgeY - 2, edgeY + 2), 0);
  EXPECT_GT(debug.greenest(edgeX, edgeY - 2, edgeY + 2), 150) << "the polygon outline is green";
  EXPECT_EQ(debug.at(100, 200).g, 0) << "inside the outline the stage shows";

  // In the coordinates of a shifted layer, as a level's main layer is; back to content points
  // once that layer is gone.
  auto& layer = host.stage().add<platform::Group>();
  layer.setPosition(50, 30);
  host.setPhysicsDebugSpace(layer.handle());
  const fs::path shifted = dir / "shifted.png", gone = dir / "gone.png";
  ASSERT_TRUE(host.saveScreenshot(shifted.string()));
  host.stage().remove(layer);
  ASSERT_TRUE(host.saveScreenshot(gone.string()));
  const PixelFile inLayer(shifted), afterRemoval(gone);
  ASSERT_TRUE(inLayer.surface && afterRemoval.surface);
  EXPECT_GT(inLayer.greenest(edgeX + 50, edgeY + 30 - 2, edgeY + 30 + 2), 150);
  EXPECT_EQ(inLayer.greenest(edgeX, edgeY - 2, edgeY + 2), 0);
  EXPECT_GT(afterRemoval.greenest(edgeX, edgeY - 2, edgeY + 2), 150);
}

}  // namespace
