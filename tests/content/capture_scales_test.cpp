// Every shipped document drawn by the headless software renderer at 1, 2 and 3 pixels a point,
// the way screenshots and snapshots draw at a window's scale: none may crash the renderer, and
// each picture shows something.
#include "content_scene.h"
#include "loader/kappel_loader.h"
#include "loader/kp_layer.h"
#include "platform/display/image_library.h"
#include "platform/render/render_headless.h"
#include "platform/runtime/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> shippedLevelDocuments() {
  std::vector<std::string> names;
  if (fs::is_directory(shippedAssets / "levels"))
    for (const auto& entry : fs::directory_iterator(shippedAssets / "levels"))
      if (entry.path().extension() == ".pkps") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Captured : public ::testing::TestWithParam<std::string> {};

TEST_P(Captured, DrawsAtOneTwoAndThreePixelsAPoint) {
  for (int scale : {1, 2, 3}) {
    ContentScene scene;
    platform::ConsoleCapture quiet;
    platform::images().setDeviceScale(scale);
    auto loader = KappelLoader::initWithContentOfFile(GetParam());
    ASSERT_TRUE(loader->isLoaded());
    loader->instantiateSprites();
    scene.runFrames(2);
    platform::HeadlessCanvas canvas(320, 480);
    ASSERT_TRUE(canvas.ok());
    // The menu wheel is drawn around its hub and turns there: it is captured at every turn.
    const bool wheel = GetParam() == "MenuMainBigWheel.pkps" && loader->mainKPLayer();
    if (wheel) loader->mainKPLayer()->setPosition(160, 1919.924);
    for (int degrees = 0; degrees < 360; degrees += wheel ? 15 : 360) {
      if (wheel) loader->mainKPLayer()->setRotation(degrees);
      SDL_Surface* pixels = canvas.renderer().capture(
          scene.stage, 320 * scale, 480 * scale, platform::Affine::place(0, 0, 0, scale, scale), scale, {0, 0, 0, 1});
      ASSERT_NE(pixels, nullptr);
      EXPECT_GT(canvas.renderer().drawCallsLastFrame(), 0) << GetParam() << " at " << scale;
      SDL_FreeSurface(pixels);
    }

    loader->release();
    platform::images().clear();
  }
  platform::images().setDeviceScale(1);
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Captured);
INSTANTIATE_TEST_SUITE_P(Shipped, Captured, ::testing::ValuesIn(shippedLevelDocuments()), testName);

}  // namespace
