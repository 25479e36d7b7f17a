// fluid: a particle liquid that lives in a physics world and steps with it.
// A particle system holds particles of one radius; groups of particles are poured in as a
// box or a circle at a position and angle, with flags and a colour. The liquid flows, splashes
// and pools level; it collides with every non-sensor fixture of the world and pushes dynamic
// bodies with equal and opposite impulses, so that light bodies float. Tensile particles keep
// a free surface and hold together; plain water particles only push each other apart.
// Strict contact checking checks each particle against the fixtures a second time after the
// first push-out, so that a particle wedged in a corner ends outside both walls.
// Positions are content points. Particle indices are valid until the next step or removal.
// The same inputs give the same particles, step for step.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics_types.h"

class b2World;
class b2Fixture;

namespace platform {

enum ParticleFlag : std::uint32_t {
  waterParticle = 0,
  tensileParticle = 1u << 0,  // surface tension: cohesion at the free surface
  viscousParticle = 1u << 1,  // thick: relative motion dies out quickly
};

struct ParticleColor {
  float r = 1, g = 1, b = 1, a = 1;  // each 0 to 1
};

struct ParticleSystemDef {
  float radius = 3;                 // points
  bool strictContactCheck = false;
  float density = 1;                // kg/m², as a Box2D fixture density
  float gravityScale = 1;
};

enum class ParticleShape { box, circle };

struct ParticleGroupDef {
  ParticleShape shape = ParticleShape::box;
  Vec2 position;           // points: centre of the box or circle
  float angle = 0;         // degrees clockwise
  float width = 0, height = 0;  // box, points
  float radius = 0;        // circle, points
  std::uint32_t flags = waterParticle;
  ParticleColor color;
  Vec2 velocity;           // points per second
  float stride = 0;        // points between particles; 0: 0.75 particle diameters
};

class ParticleSystem {
 public:
  ParticleSystem(b2World& world, const ParticleSystemDef& def);

  // Pours a group in; gives how many particles it made.
  int createGroup(const ParticleGroupDef& def);

  int count() const { return static_cast<int>(x_.size()); }
  float radius() const { return radius_ * kPointsPerMetre; }
  bool strictContactCheck() const { return strict_; }
  Vec2 position(int i) const { return {x_[i] * kPointsPerMetre, y_[i] * kPointsPerMetre}; }
  Vec2 velocity(int i) const { return {vx_[i] * kPointsPerMetre, vy_[i] * kPointsPerMetre}; }
  ParticleColor color(int i) const { return groups_[group_[i]].color; }
  std::uint32_t flags(int i) const { return flags_[i]; }

  // The particles whose centres lie in the axis-aligned box, in index order.
  std::vector<int> particlesInBox(Vec2 lower, Vec2 upper) const;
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
  void relax();
  void applyViscosity();
  void collideWithFixtures();
  void eraseIf(const std::vector<char>& gone);

  b2World& world_;
  float radius_;   // metres
  float support_;  // interaction distance, metres
  float restDensity_;
  float particleMass_;
  float gravityScale_;
  bool strict_;

  // Particle state, one entry per particle, kept in cell order.
  std::vector<float> x_, y_, vx_, vy_, oldX_, oldY_;
  std::vector<std::uint32_t> flags_;
  std::vector<std::uint16_t> group_;
  std::vector<Group> groups_;

  // Per-step scratch, kept to avoid allocating while stepping.
  std::vector<std::uint32_t> key_, keyScratch_, order_, orderScratch_;
  std::vector<float> floatScratch_;
  std::vector<std::uint32_t> flagScratch_;
  std::vector<std::uint16_t> groupScratch_;
  std::vector<float> density_, nearDensity_, pressure_, nearPressure_;
  struct Pair {
    std::uint32_t a, b;
    float w;       // 1 - distance / support
    float nx, ny;  // unit direction from a to b
  };
  std::vector<Pair> pairs_;
  std::vector<b2Fixture*> fixtures_;
};

}  // namespace platform
