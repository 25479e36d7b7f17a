// bench_render: 2000 rotated, scaled, tinted sprites from one sheet, drawn headless at
// 640 x 960 (the content at two pixels per point) with the software renderer. Reports
// milliseconds per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/display/group.h"
#include "platform/display/image.h"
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

BENCHMARK(BM_DrawSprites)->ArgNames({"sprites", "offCanvas"})->Args({2000, 0})->Args({2000, 1})
    ->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
