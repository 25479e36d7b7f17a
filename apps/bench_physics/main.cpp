// bench_physics: 300 boxes and circles, mixed, fall into a static bowl for 600 steps; the
// last line gives the body count and the mean time of one world step. The machine is
// shared, so the scene runs several times and the fastest run counts.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/physics/physics.h"

using namespace platform;

namespace {

constexpr int kBodies = 300;
constexpr int kSteps = 600;
constexpr int kRuns = 3;

// A bowl of 16 straight pieces, 400 points across, around (200, 300).
std::vector<FixtureElement> bowl() {
  std::vector<FixtureElement> pieces;
  constexpr int kPieces = 16;
  constexpr float kPi = 3.14159265f;
  for (int i = 0; i < kPieces; ++i) {
    float a0 = kPi * i / kPieces, a1 = kPi * (i + 1) / kPieces;
    pieces.push_back(FixtureElement::segment({200 + 200 * std::cos(a0), 300 + 200 * std::sin(a0)},
                                             {200 + 200 * std::cos(a1), 300 + 200 * std::sin(a1)}));
  }
  return pieces;
}

double runOnce(int& bodies) {
  PhysicsWorld world;
  world.setGravity({0, 10});
  const std::vector<FixtureElement> walls = bowl();
  world.createBody({.type = BodyType::staticBody}, walls);
  const FixtureElement box[] = {FixtureElement::box(12, 12)};
  const FixtureElement ball[] = {FixtureElement::circle(6)};
  bodies = 0;
  for (int i = 0; i < kBodies; ++i) {
    Vec2 at{60 + 14.0f * (i % 20), 100 - 14.0f * (i / 20)};
    world.createBody({.position = at, .rotation = 7.0f * i}, i % 2 ? std::span(ball) : std::span(box));
    ++bodies;
  }
  world.start();
  auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < kSteps; ++i) world.step();
  auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(end - begin).count() / kSteps;
}

}  // namespace

int main() {
  double best = 1e30;
  int bodies = 0;
  for (int run = 0; run < kRuns; ++run) best = std::min(best, runOnce(bodies));
  std::printf("physics: %d bodies, %.3f ms/step\n", bodies, best);
  return 0;
}
