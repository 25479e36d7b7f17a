// bench_particles: one frame of the game's thirteen emitters, all running, plus a looping
// emitter that keeps 2000 particles alive; updated and drawn headless at 640 x 960 (the
// content at two pixels per point). offCanvas = 1 moves the scene off the canvas, so what is
// left is the package's own work (the update, building the one run of quads per emitter and
// handing it to SDL) without the software rasteriser filling pixels.
#include <benchmark/benchmark.h>

#include <string>

#include "app/game_context.h"
#include "app/particle_presets.h"
#include "platform/display/group.h"
#include "platform/display/image_library.h"
#include "platform/host/engine.h"
#include "platform/particles/particles.h"
#include "platform/render/render_headless.h"
#include "platform/runtime/frame_clock.h"
#include "platform/runtime/runtime.h"

namespace {

using namespace platform;

constexpr int kLiveParticles = 2000;

struct Scene {
  Runtime runtime;
  Particles particles{runtime};
  HeadlessCanvas canvas{640, 960};
  Group root;
  Engine engine;
  GameContext game;

  explicit Scene(bool offCanvas) {
    images().setResourceFolder(STILLO_ASSETS_DIR);
    images().setDeviceScale(2);
    engine.runtime = &runtime;
    engine.stage = &root;
    engine.particles = &particles;
    game.engine = &engine;
    auto& menus = root.add<Group>();
    game.appState.menuBGGroup = menus.handle();
    createParticlePresets(game);
    for (const auto& e : particles.emitters())
      if (e->name() != "E1") root.insert(e->displayObject());
    ParticleType crowd;
    crowd.image = "images/particles/HeroPooof.png";
    crowd.shape = EmissionShape::circle;
    crowd.radius = 150;
    crowd.rotationVariation = 180;
    crowd.rotationChange = 30;
    crowd.scaleVariation = 0.3;
    crowd.lifetime = 1000 * kLiveParticles / 2000.0;
    particles.defineType("Crowd", crowd);
    particles.createEmitter("Crowd", 160, 240, 0, false, true);
    particles.attach("Crowd", "Crowd", 2000, 60000, 0);
    root.insert(*particles.displayObject("Crowd"));
    if (offCanvas) root.setX(100000);
    for (const auto& e : particles.emitters()) e->start();
    for (int i = 0; i < 120; ++i) frame(false);  // every pool at its steady size
  }
  ~Scene() { images().clear(); }

  void frame(bool draw) {
    for (const auto& e : particles.emitters())
      if (!e->isRunning()) e->start();  // the bursts end after a second; keep all thirteen going
    particles.update(FrameClock::kFrameMs);
    if (draw) canvas.drawFrame(root);
  }
  std::size_t live() const {
    std::size_t n = 0;
    for (const auto& e : particles.emitters()) n += e->particleCount();
    return n;
  }
};

void BM_ParticleUpdate(benchmark::State& state) {
  Scene scene(false);
  for (auto _ : state) scene.frame(false);
  state.counters["particles"] = static_cast<double>(scene.live());
}

void BM_ParticleFrame(benchmark::State& state) {
  Scene scene(state.range(0) != 0);
  for (auto _ : state) scene.frame(true);
  state.counters["particles"] = static_cast<double>(scene.live());
  state.counters["draw_calls"] = scene.canvas.renderer().drawCallsLastFrame();
}

// The canvas's own cost of a frame (clearing 640 x 960 pixels), for reference.
void BM_EmptyFrame(benchmark::State& state) {
  HeadlessCanvas canvas(640, 960);
  Group root;
  for (auto _ : state) canvas.drawFrame(root);
}

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ParticleFrame)->ArgName("offCanvas")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
