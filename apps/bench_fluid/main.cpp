// bench_fluid: a fixed liquid scene, timed. A block of liquid collapses in a static
// 256 x 256-point box under gravity (0, 10) for 600 steps; the lines before the last describe
// how the liquid ended up (so that speed is never bought with a worse liquid), the last line
// gives the particle count and the mean time of one step.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/liquid/fluid.h"
#include "platform/physics/physics.h"

using namespace platform;

namespace {

constexpr float kBox = 256;
constexpr int kSteps = 600;

void describe(const ParticleSystem& liquid) {
  const int n = liquid.count();
  int outside = 0;
  float top = kBox, bottom = 0;
  std::vector<float> columnTop(8, kBox);
  for (int i = 0; i < n; ++i) {
    Vec2 p = liquid.position(i);
    if (p.x < 0 || p.x > kBox || p.y < 0 || p.y > kBox) ++outside;
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
    int column = std::clamp(static_cast<int>(p.x / (kBox / 8)), 0, 7);
    columnTop[column] = std::min(columnTop[column], p.y);
  }
  auto [low, high] = std::minmax_element(columnTop.begin(), columnTop.end());
  // Depth the liquid would have at its starting density, against the depth it has.
  const float restSpacing = 0.75f * 2 * liquid.radius();
  const float restDepth = n * restSpacing * restSpacing / kBox;
  std::printf("outside the box: %d\n", outside);
  std::printf("surface from %.1f to %.1f across the box (levelness %.1f points)\n", *low, *high, *high - *low);
  std::printf("depth %.1f points, %.1f at rest spacing (%.0f%% of it)\n", kBox - top, restDepth,
              100.0f * (kBox - top) / restDepth);
}

struct Scene {
  PhysicsWorld world;
  ParticleSystem* liquid = nullptr;

  Scene() {
    world.setGravity({0, 10});
    const FixtureElement walls[] = {
        FixtureElement::segment({0, 0}, {kBox, 0}), FixtureElement::segment({0, 0}, {0, kBox}),
        FixtureElement::segment({kBox, 0}, {kBox, kBox}), FixtureElement::segment({0, kBox}, {kBox, kBox})};
    world.createBody({.type = BodyType::staticBody}, walls);
    ParticleSystemSettings settings;
    settings.radius = 3;
    settings.strictContactCheck = true;  // as the game runs it
    liquid = world.particleSystem(world.createParticleSystem(settings));
    ParticleGroupSettings group;
    group.position = {100, 156};
    group.width = 180;
    group.height = 180;
    group.flags = particleTensile;
    group.stride = 0.75f * 2 * settings.radius;
    liquid->createGroup(group);
    world.start();
  }
};

}  // namespace

// The machine is shared, so the scene runs several times and the fastest run counts; every
// run computes the same particles.
int main() {
  constexpr int kRuns = 5;
  double best = 1e30;
  for (int run = 0; run < kRuns; ++run) {
    Scene scene;
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) scene.world.step();
    auto end = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(end - begin).count() / kSteps);
    if (run + 1 == kRuns) {
      describe(*scene.liquid);
      std::printf("fluid: %d particles, %.3f ms/step\n", scene.liquid->count(), best);
    }
  }
  return 0;
}
