// bench_render: drawn headless with the software renderer, milliseconds per frame.
// Sprites: 2000 rotated, scaled, tinted sprites from one sheet at 640 x 960 (the content at
// two pixels per point). Liquid: a level's frame with a settled pool of 1600 particles drawn
// into its 360 x 360-point surface through the edge filter every frame, over a full-screen
// background. Lightning: a 320 x 480-point blurred surface with a bolt in it, redrawn every
// frame. The last two at 640 x 960 and full screen at 1920 x 1080, where the whole content
// is shown (2.25 pixels a point).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/display/shapes.h"
#include "platform/display/snapshot.h"
#include "platform/liquid/fluid.h"
#include "platform/physics/physics.h"
#include "platform/render/render_headless.h"

namespace {

using namespace platform;

// A 256 x 256 sheet of sixteen 64 x 64 frames with a soft disc in each.
std::shared_ptr<ImageSheet> makeSheet() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      const int dx = x % 64 - 32, dy = y % 64 - 32;
      const int d2 = dx * dx + dy * dy;
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = static_cast<Uint8>(x);
      p[1] = static_cast<Uint8>(y);
      p[2] = 200;
      p[3] = d2 < 900 ? 255 : d2 < 1024 ? 128 : 0;
    }
  }
  std::vector<SheetFrame> frames;
  for (int i = 0; i < 16; ++i) frames.push_back({(i % 4) * 64.0, (i / 4) * 64.0, 64, 64});
  return std::make_shared<ImageSheet>(std::make_shared<Picture>(s, 1, "bench"), frames);
}

// range(1) = 1 moves the scene off the canvas: what is left is the cost of walking the tree,
// building the batch and handing it to SDL, without rasterising pixels.
void BM_DrawSprites(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const double away = state.range(1) ? 100000 : 0;
  HeadlessCanvas canvas(640, 960);
  Group root;
  auto sheet = makeSheet();
  std::vector<Image*> sprites;
  for (int i = 0; i < count; ++i) {
    Image& im = root.add<Image>(sheet, 1 + i % 16, 24, 24);
    im.setPosition((i * 37) % 320 + away, (i * 53) % 480);
    im.setScale(0.5 + (i % 7) * 0.15, 0.5 + (i % 5) * 0.2);
    im.setFillColor({(i % 3) / 2.0f, 1.0f - (i % 4) / 4.0f, 0.8f, 1});
    im.setAlpha(0.6 + (i % 4) * 0.1);
    sprites.push_back(&im);
  }
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (std::size_t i = 0; i < sprites.size(); ++i) sprites[i]->setRotation(frame * 3.0 + static_cast<double>(i));
    canvas.drawFrame(root);
  }
  state.counters["draw_calls"] = canvas.renderer().drawCallsLastFrame();
}

BENCHMARK(BM_DrawSprites)
    ->ArgNames({"sprites", "offCanvas"})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The whole content, centred, as full screen shows it.
Viewport wholeContent(int width, int height) {
  Viewport v = Viewport::zoomEven(width, height);
  v.scale = std::min(width / kContentWidth, height / kContentHeight);
  v.offsetX = (width - kContentWidth * v.scale) / 2;
  v.offsetY = (height - kContentHeight * v.scale) / 2;
  return v;
}

// The liquid's particle: a soft white disc, 8 points across at two pixels a point.
std::shared_ptr<ImageSheet> makeDrop() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const double r = std::hypot(x + 0.5 - 16, y + 0.5 - 16) / 16;
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<Uint8>(r < 0.6 ? 255 - r / 0.6 * 38 : r < 1 ? 217 * (1 - r) / 0.4 : 0);
    }
  }
  return std::make_shared<ImageSheet>(std::make_shared<Picture>(s, 1, "drop"), std::vector<SheetFrame>{{0, 0, 32, 32}});
}

// Where 1600 particles poured into a 256-point box lie once settled.
std::vector<Vec2> settledPool() {
  PhysicsWorld world;
  world.setGravity({0, 10});
  const FixtureElement walls[] = {FixtureElement::segment({0, 0}, {256, 0}), FixtureElement::segment({0, 0}, {0, 256}),
                                  FixtureElement::segment({256, 0}, {256, 256}),
                                  FixtureElement::segment({0, 256}, {256, 256})};
  world.createBody({.type = BodyType::staticBody}, walls);
  ParticleSystem* liquid = world.particleSystem(world.createParticleSystem({.radius = 3, .strictContactCheck = true}));
  liquid->createGroup({.position = {100, 156}, .width = 180, .height = 180, .flags = particleTensile, .stride = 4.5f});
  world.start();
  for (int i = 0; i < 300; ++i) world.step();
  std::vector<Vec2> positions;
  for (int i = 0; i < liquid->count(); ++i) positions.push_back(liquid->position(i));
  return positions;
}

void BM_LiquidPicture(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  HeadlessCanvas canvas(width, height);
  Group root;
  Rect& background = root.add<Rect>(kContentWidth, kContentHeight);
  background.setAnchor(0, 0);
  background.setFillColor({0.35f, 0.3f, 0.25f, 1});
  Snapshot& surface = root.add<Snapshot>(360, 360);
  surface.setPosition(160, 240);
  surface.setFilter(SnapshotFilter::sobel);
  surface.setAlpha(0.5);
  auto drop = makeDrop();
  for (Vec2 p : settledPool()) {
    Image& particle = surface.group().add<Image>(drop, 1, 8, 8);
    particle.setPosition(p.x - 128, p.y - 128);
    particle.setFillColor({0.1f, 0.1f, 0.1f, 0.95f});
  }
  const Viewport viewport = wholeContent(width, height);
  for (auto _ : state) {
    surface.invalidate();
    canvas.renderer().drawFrame(root, viewport, {0, 0, 0, 1});
  }
}

void BM_LightningPicture(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  HeadlessCanvas canvas(width, height);
  Group root;
  Snapshot& surface = root.add<Snapshot>(kContentWidth, kContentHeight);
  surface.setPosition(kContentWidth / 2, kContentHeight / 2);
  surface.setFilter(SnapshotFilter::blur);
  surface.setBlendMode(BlendMode::add);
  for (int i = 0; i < 12; ++i) {  // a jagged bolt across the screen
    Rect& segment = surface.group().add<Rect>(3, 40);
    segment.setPosition((i % 2 ? 12 : -12) + 10.0 * i - 60, 36.0 * i - 200);
    segment.setRotation(i % 2 ? 30 : -30);
    segment.setFillColor({0.8f, 0.9f, 1, 1});
  }
  const Viewport viewport = wholeContent(width, height);
  for (auto _ : state) {
    surface.invalidate();
    canvas.renderer().drawFrame(root, viewport, {0, 0, 0, 1});
  }
}

BENCHMARK(BM_LiquidPicture)
    ->ArgNames({"w", "h"})
    ->Args({640, 960})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_LightningPicture)
    ->ArgNames({"w", "h"})
    ->Args({640, 960})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
