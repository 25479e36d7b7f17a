// bench_fluid: fixed liquid scenes, timed. A block of liquid collapses in a static box under
// gravity (0, 10) for 600 steps: 1600 particles in a 256-point box, and the same scene scaled
// by two, 6400 particles in a 512-point box. For each, the lines before the last describe how
// the liquid ended up (so that speed is never bought with a worse liquid), the last gives the
// particle count and the mean time of one step.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/liquid/fluid.h"
#include "platform/physics/physics.h"

using namespace platform;

namespace {

constexpr int kSteps = 600;

void describe(const ParticleSystem& liquid, float side) {
  const int n = liquid.count();
  int outside = 0;
  float top = side;
  std::vector<float> columnTop(8, side);
  for (int i = 0; i < n; ++i) {
    Vec2 p = liquid.position(i);
    if (p.x < 0 || p.x > side || p.y < 0 || p.y > side) ++outside;
    top = std::min(top, p.y);
    int column = std::clamp(static_cast<int>(p.x / (side / 8)), 0, 7);
    columnTop[column] = std::min(columnTop[column], p.y);
  }
  auto [low, high] = std::minmax_element(columnTop.begin(), columnTop.end());
  // Depth the liquid would have at its starting density, against the depth it has.
  const float restSpacing = 0.75f * 2 * liquid.radius();
  const float restDepth = n * restSpacing * restSpacing / side;
  std::printf("outside the box: %d\n", outside);
  std::printf("surface from %.1f to %.1f across the box (levelness %.1f points)\n", *low, *high, *high - *low);
  std::printf("depth %.1f points, %.1f at rest spacing (%.0f%% of it)\n", side - top, restDepth,
              100.0f * (side - top) / restDepth);
}

// The block's centre and size scale with the box; the particles keep their size and spacing.
struct Scene {
  PhysicsWorld world;
  ParticleSystem* liquid = nullptr;

  explicit Scene(float scale) {
    const float side = 256 * scale;
    world.setGravity({0, 10});
    const FixtureElement walls[] = {
        FixtureElement::segment({0, 0}, {side, 0}), FixtureElement::segment({0, 0}, {0, side}),
        FixtureElement::segment({side, 0}, {side, side}), FixtureElement::segment({0, side}, {side, side})};
    world.createBody({.type = BodyType::staticBody}, walls);
    ParticleSystemSettings settings;
    settings.radius = 3;
    settings.strictContactCheck = true;  // as the game runs it
    liquid = world.particleSystem(world.createParticleSystem(settings));
    ParticleGroupSettings group;
    group.position = {100 * scale, 156 * scale};
    group.width = 180 * scale;
    group.height = 180 * scale;
    group.flags = particleTensile;
    group.stride = 0.75f * 2 * settings.radius;
    liquid->createGroup(group);
    world.start();
  }
};

// The machine is shared, so the scene runs several times and the fastest run counts; every
// run computes the same particles.
void bench(float scale, int runs) {
  double best = 1e30;
  for (int run = 0; run < runs; ++run) {
    Scene scene(scale);
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) scene.world.step();
    auto end = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(end - begin).count() / kSteps);
    if (run + 1 == runs) {
      describe(*scene.liquid, 256 * scale);
      std::printf("fluid: %d particles, %.3f ms/step\n", scene.liquid->count(), best);
    }
  }
}

}  // namespace

// "bench_fluid 1600" or "bench_fluid 6400" runs one scene only.
int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  if (only != "6400") bench(1, 5);
  if (only != "1600") bench(2, 2);
  return 0;
}
