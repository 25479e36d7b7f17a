// fluid: a particle liquid that lives in a physics world and steps with it.
// A particle system holds particles of one radius; groups of particles are poured in as a
// box or a circle at a position and angle, with flags and a colour. The liquid flows, splashes
// and pools level; it collides with every non-sensor fixture of the world and pushes dynamic
// bodies with equal and opposite impulses, so that light bodies float. Tensile particles keep
// a free surface and hold together; plain water particles only push each other apart.
// Strict contact checking sweeps each particle's path of the step against the fixtures, so
// that a fast particle never passes through a thin wall; without it only where a particle
// ends up is checked, which is cheaper and enough for slow liquid and thick walls. A body that
// moved or turned since the last step is swept either way, in its own frame, so that liquid
// stays inside a turning box and before a pushing door.
// Positions are content points. Particle indices are valid until the next step or removal.
// The same inputs give the same particles, step for step.
#pragma once
#include <box2d/b2_math.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/physics_types.h"

class b2World;
class b2Fixture;
class b2Body;
struct b2Transform;

namespace platform {

enum ParticleFlag : std::uint32_t {
  particlePlain = 0,
  particleTensile = 1u << 0,  // surface tension: cohesion at the free surface
  particleViscous = 1u << 1,  // thick: relative motion dies out quickly
};

struct ParticleColor {
  float r = 1, g = 1, b = 1, a = 1;  // each 0 to 1
};

struct ParticleSystemSettings {
  float radius = 3;  // points
  bool strictContactCheck = false;
  float density = 1;  // kg/m², as a Box2D fixture density
  float gravityScale = 1;
};

enum class ParticleShape { box, circle };

struct ParticleGroupSettings {
  ParticleShape shape = ParticleShape::box;
  Vec2 position;                // points: centre of the box or circle
  float angle = 0;              // degrees clockwise
  float width = 0, height = 0;  // box, points
  float radius = 0;             // circle, points
  std::uint32_t flags = particlePlain;
  ParticleColor color;
  Vec2 velocity;     // points per second
  float stride = 0;  // points between particles; 0: 0.75 particle diameters
};

class ParticleSystem {
 public:
  ParticleSystem(b2World& world, const ParticleSystemSettings& settings);

  // Pours a group in; gives how many particles it made.
  int createGroup(const ParticleGroupSettings& settings);

  int count() const { return static_cast<int>(position_.size()); }
  float radius() const { return radius_ * kPointsPerMetre; }
  bool strictContactCheck() const { return strict_; }
  Vec2 position(int i) const { return {position_[i].x * kPointsPerMetre, position_[i].y * kPointsPerMetre}; }
  Vec2 velocity(int i) const { return {velocity_[i].x * kPointsPerMetre, velocity_[i].y * kPointsPerMetre}; }
  ParticleColor color(int i) const { return groups_[group_[i]].color; }
  std::uint32_t flags(int i) const { return flags_[i]; }

  // The particles whose centres lie in the axis-aligned box, in index order; or only how many.
  std::vector<int> particlesInBox(Vec2 lower, Vec2 upper) const;
  int countInBox(Vec2 lower, Vec2 upper) const;
  // Removes the particles whose centres lie in the box turned by `angle` degrees about its
  // centre; gives how many went.
  int destroyParticlesInBox(Vec2 center, Vec2 halfExtents, float angle);
  void destroyAllParticles();

  // One step of `dt` seconds under the world's gravity; the world calls it after its own.
  void step(float dt);

 private:
  struct Group {
    ParticleColor color;
  };

  void sortIntoCells();
  void findPairs();
  template <bool kFirstPass>
  void relax();
  void limitDisplacement();
  void gatherFixtures();
  void projectOutOfFixtures(float dt);
  bool previousTransform(b2Body* body, b2Transform& out) const;
  void rememberBodies();
  void eraseGone();

  b2World& world_;
  float radius_;   // metres
  float support_;  // interaction distance, metres
  float restDensity_;
  float softness_;  // keeps the density constraint from acting as a rigid one
  float particleMass_;
  float gravityScale_;
  float maxStep_ = 0;  // the furthest a particle moves in one step, metres
  bool strict_;

  // Particle state, one array per attribute, kept in cell order; metres.
  std::vector<b2Vec2> position_, oldPosition_, velocity_;
  std::vector<std::uint32_t> flags_;
  std::vector<std::uint16_t> group_;
  std::vector<Group> groups_;

  // Per-step scratch, kept so that stepping allocates nothing once warm.
  std::vector<std::uint32_t> key_, keyScratch_, order_, orderScratch_;
  std::vector<b2Vec2> vectorScratch_;
  std::vector<std::uint32_t> flagScratch_;
  std::vector<std::uint16_t> groupScratch_;
  struct Sums {
    float density = 0, nearDensity = 0;
    float gradientX = 0, gradientY = 0, gradientSquares = 0;
    void add(const Sums& o) {
      density += o.density;
      nearDensity += o.nearDensity;
      gradientX += o.gradientX;
      gradientY += o.gradientY;
      gradientSquares += o.gradientSquares;
    }
  };
  std::vector<Sums> sums_;
  std::vector<b2Vec2> lambda_;      // x: density multiplier, y: near pressure
  std::vector<float> denominator_;  // of the multiplier, from the first pass
  std::vector<b2Vec2> pushed_;      // by fixtures this step
  std::vector<char> gone_;          // particles to remove
  struct Pair {
    std::uint32_t a, b;
    float w;             // 1 - distance / support
    float nx, ny;        // unit direction from a to b
    std::uint32_t kind;  // pairTensile, pairViscous
  };
  std::vector<Pair> pairs_;  // the first pairCount_ are this step's
  size_t pairCount_ = 0;
  std::vector<b2Fixture*> fixtures_;
  struct BodyFrame {
    std::uintptr_t id;  // the body's user data
    b2Vec2 position;
    float angle;
  };
  std::vector<BodyFrame> frames_;  // moving bodies as the last step left them, by id
};

}  // namespace platform
