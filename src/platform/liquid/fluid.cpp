// The liquid is a position-based fluid (Macklin and Mueller, "Position Based Fluids", 2013)
// with a near-density term against clumping (after Clavet et al., 2005). One step:
//   1. gravity into the velocities, capped at one diameter per step; positions predicted;
//   2. particles radix-sorted by grid cell (cell = support distance, 1.5 rest spacings) and
//      every pair closer than the support found once, scanning the sorted cells row by row;
//   3. two relaxation passes: with w = 1 - distance / support, density = sum w^2; the
//      constraint C = density / rest - 1 moves each pair apart along its gradient, scaled by
//      the softened multiplier -C / (|grad C|^2 + epsilon), whose denominator the second
//      pass takes over from the first. Only tensile particles keep C below zero, down to
//      -0.25, which pulls neighbours together at the free surface. The second pass adds
//      viscosity: a share of each pair's approach in this step is removed. Then particles
//      are pushed out of the fixtures to one radius (with strict contact checking, and
//      always against a body that moved, swept from their old positions first, a ray cast in
//      the body's own frame, so nothing tunnels through thin or moving walls); a
//      dynamic body receives the momentum of every push it caused, so light bodies float;
//   4. velocities from the displacement, except that the liquid's own corrections add at
//      most a tenth of a radius per step of speed (a hard impact must not become a splash),
//      and a wall's push only stops the motion into it and brakes the motion along it.
// Pair sums run in pair order and pairs in cell order (Jacobi, no data races, deterministic).
// The sort keeps the particle arrays in cell order, so neighbours are close in memory.
#include "platform/liquid/fluid.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE__)
#include <immintrin.h>
#endif

#include "platform/physics/internal/physics_body.h"
#include "platform/runtime/console.h"

namespace platform {
namespace {
constexpr float kRestSpacing = 0.75f;    // particle diameters between neighbours at rest
constexpr float kSupport = 1.5f;         // rest spacings within which particles interact
constexpr float kSoftness = 2.0f;        // softening of the density constraint (PBF's epsilon)
constexpr float kNearStiffness = 0.02f;  // near pressure, in supports per unit near density
constexpr float kMaxTension = 0.25f;     // how far below rest density tensile cohesion grows
constexpr float kViscosity = 0.10f;      // share of a pair's approach removed each step
constexpr float kViscousViscosity = 0.60f;
constexpr float kWallFriction = 0.2f;   // share of the speed along a wall lost on touching it
constexpr float kMaxCorrection = 0.1f;  // radii per step of speed a correction may add
constexpr int kMaxParticles = 200000;
constexpr float kMaxSweep = 1.0f;      // metres a body may move in a step and still sweep
constexpr float kMaxSweepTurn = 0.8f;  // radians it may turn

// 1 / sqrt(x) for x > 0, to full float precision: the estimate instruction and one Newton
// step cost a fraction of a square root and a division.
inline float inverseSqrt(float x) {
#if defined(__SSE__)
  const float estimate = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
  return estimate * (1.5f - 0.5f * x * estimate * estimate);
#else
  return 1.0f / std::sqrt(x);
#endif
}

constexpr std::uint32_t kCellBias = 32768;  // cell coordinates stay positive and 16-bit

std::uint32_t cellCoordinate(float value, float inverseCell) {
  float c = std::floor(value * inverseCell) + static_cast<float>(kCellBias);
  return static_cast<std::uint32_t>(std::clamp(c, 1.0f, 65534.0f));
}

std::uint32_t cellKey(std::uint32_t cx, std::uint32_t cy) { return (cy << 16) | cx; }

// Calls `add(q)` for every neighbour of a particle in a square lattice of the given spacing
// that lies within the support, q being its distance over the support.
template <class Add>
void forLatticeNeighbours(float spacing, float support, Add add) {
  int reach = static_cast<int>(std::ceil(support / spacing));
  for (int j = -reach; j <= reach; ++j) {
    for (int i = -reach; i <= reach; ++i) {
      if (i == 0 && j == 0) continue;
      float q = std::hypot(i * spacing, j * spacing) / support;
      if (q < 1) add(q);
    }
  }
}

// Density a particle sees inside a square lattice of the given spacing.
float latticeDensity(float spacing, float support) {
  float density = 0;
  forLatticeNeighbours(spacing, support, [&](float q) { density += (1 - q) * (1 - q); });
  return density;
}

// Sum of squared density gradients a particle sees inside that lattice: the scale of the
// constraint's denominator, from which its softening is taken.
float latticeGradientSquares(float spacing, float support, float restDensity) {
  float sum = 0;
  forLatticeNeighbours(spacing, support,
                       [&](float q) { sum += std::pow(2 * (1 - q) / (support * restDensity), 2.0f); });
  return sum;
}

template <class T>
void gather(std::vector<T>& values, const std::vector<std::uint32_t>& order, std::vector<T>& scratch) {
  scratch.resize(values.size());
  for (size_t i = 0; i < order.size(); ++i) scratch[i] = values[order[i]];
  values.swap(scratch);
}

template <class T>
void compact(std::vector<T>& values, const std::vector<char>& gone) {
  size_t kept = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    if (!gone[i]) values[kept++] = values[i];
  }
  values.resize(kept);
}

// Signed distance from a shape's surface and the outward normal there, in world space.
struct SurfacePoint {
  float distance;
  b2Vec2 normal;
};

bool nearestSurface(const b2Fixture* fixture, const b2Transform& xf, b2Vec2 p, b2Vec2 old, float reach,
                    SurfacePoint& out) {
  const b2Shape* shape = fixture->GetShape();
  switch (shape->GetType()) {
    case b2Shape::e_circle: {
      const auto* circle = static_cast<const b2CircleShape*>(shape);
      b2Vec2 d = p - b2Mul(xf, circle->m_p);
      float length = d.Length();
      if (length - circle->m_radius > reach) return false;
      out.normal = length > b2_epsilon ? (1.0f / length) * d : b2Vec2(0.0f, -1.0f);
      out.distance = length - circle->m_radius;
      return true;
    }
    case b2Shape::e_edge: {
      const auto* edge = static_cast<const b2EdgeShape*>(shape);
      b2Vec2 a = b2Mul(xf, edge->m_vertex1), b = b2Mul(xf, edge->m_vertex2);
      b2Vec2 ab = b - a;
      float t = b2Clamp(b2Dot(p - a, ab) / b2Dot(ab, ab), 0.0f, 1.0f);
      b2Vec2 d = p - (a + t * ab);
      float length = d.Length();
      if (length - edge->m_radius > reach) return false;
      if (length > b2_epsilon) {
        out.normal = (1.0f / length) * d;
      } else {  // on the line: the side it came from
        b2Vec2 side = b2Cross(ab, 1.0f);
        side.Normalize();
        out.normal = b2Dot(old - a, side) >= 0 ? side : -side;
      }
      out.distance = length - edge->m_radius;
      return true;
    }
    case b2Shape::e_polygon: {
      const auto* polygon = static_cast<const b2PolygonShape*>(shape);
      b2Vec2 local = b2MulT(xf, p);
      int best = 0;
      float separation = -b2_maxFloat;
      for (int k = 0; k < polygon->m_count; ++k) {
        float s = b2Dot(polygon->m_normals[k], local - polygon->m_vertices[k]);
        if (s > separation) {
          separation = s;
          best = k;
        }
      }
      if (separation - polygon->m_radius > reach) return false;
      b2Vec2 normal = polygon->m_normals[best];
      float distance = separation;
      if (separation > 0) {  // outside: the face or one of its corners is nearest
        b2Vec2 v1 = polygon->m_vertices[best];
        b2Vec2 v2 = polygon->m_vertices[best + 1 < polygon->m_count ? best + 1 : 0];
        b2Vec2 corner = b2Dot(local - v1, v2 - v1) <= 0 ? v1 : b2Dot(local - v2, v1 - v2) <= 0 ? v2 : b2Vec2_zero;
        bool atCorner = b2Dot(local - v1, v2 - v1) <= 0 || b2Dot(local - v2, v1 - v2) <= 0;
        if (atCorner) {
          b2Vec2 d = local - corner;
          distance = d.Length();
          if (distance > b2_epsilon) normal = (1.0f / distance) * d;
        }
      }
      if (distance - polygon->m_radius > reach) return false;
      out.normal = b2Mul(xf.q, normal);
      out.distance = distance - polygon->m_radius;
      return true;
    }
    default:
      return false;  // chains are never made by the world
  }
}

struct FixtureGatherer : b2QueryCallback {
  std::vector<b2Fixture*>* fixtures;
  bool ReportFixture(b2Fixture* fixture) override {
    if (!fixture->IsSensor() && fixture->GetShape()->GetType() != b2Shape::e_chain) fixtures->push_back(fixture);
    return true;
  }
};

}  // namespace

ParticleSystem::ParticleSystem(b2World& world, const ParticleSystemSettings& settings)
    : world_(world),
      radius_(std::max(std::isfinite(settings.radius) ? settings.radius : 3.0f, 0.1f) / kPointsPerMetre),
      gravityScale_(std::isfinite(settings.gravityScale) ? settings.gravityScale : 1.0f),
      strict_(settings.strictContactCheck) {
  const float spacing = kRestSpacing * 2 * radius_;
  support_ = kSupport * spacing;
  restDensity_ = latticeDensity(spacing, support_);
  softness_ = kSoftness * latticeGradientSquares(spacing, support_, restDensity_);
  float density = std::isfinite(settings.density) && settings.density > 0 ? settings.density : 1.0f;
  particleMass_ = density * spacing * spacing;
}

int ParticleSystem::createGroup(const ParticleGroupSettings& settings) {
  const float diameter = 2 * radius_ * kPointsPerMetre;
  const float stride = std::isfinite(settings.stride) && settings.stride > 0
                           ? std::max(settings.stride, 0.25f * diameter)
                           : kRestSpacing * diameter;
  const bool box = settings.shape == ParticleShape::box;
  const float halfW = box ? settings.width / 2 : settings.radius, halfH = box ? settings.height / 2 : settings.radius;
  if (!std::isfinite(halfW) || !std::isfinite(halfH) || halfW <= 0 || halfH <= 0 || !isFinite(settings.position) ||
      !std::isfinite(settings.angle)) {
    console("Fluid: a particle group needs a finite size and position");
    return 0;
  }
  const int columns = static_cast<int>(2 * halfW / stride + 1e-3f);
  const int rows = static_cast<int>(2 * halfH / stride + 1e-3f);
  if (static_cast<long>(columns) * rows + count() > kMaxParticles) {
    console("Fluid: too many particles, group not made");
    return 0;
  }
  if (groups_.size() >= 65535) {
    console("Fluid: too many particle groups, group not made");
    return 0;
  }
  groups_.push_back({settings.color});
  const auto groupIndex = static_cast<std::uint16_t>(groups_.size() - 1);

  const float angle = settings.angle * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(angle), s = std::sin(angle);
  const float startX = -(columns - 1) * stride / 2, startY = -(rows - 1) * stride / 2;
  const b2Vec2 velocity = isFinite(settings.velocity) ? toMetres(settings.velocity) : b2Vec2_zero;
  int made = 0;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      const float lx = startX + i * stride, ly = startY + j * stride;
      if (!box && lx * lx + ly * ly > settings.radius * settings.radius) continue;
      const b2Vec2 p = toMetres({settings.position.x + c * lx - s * ly, settings.position.y + s * lx + c * ly});
      position_.push_back(p);
      oldPosition_.push_back(p);
      velocity_.push_back(velocity);
      flags_.push_back(settings.flags);
      group_.push_back(groupIndex);
      ++made;
    }
  }
  return made;
}

namespace {

struct AxisBox {
  b2Vec2 low, high;
  AxisBox(Vec2 a, Vec2 b)
      : low(toMetres({std::min(a.x, b.x), std::min(a.y, b.y)})),
        high(toMetres({std::max(a.x, b.x), std::max(a.y, b.y)})) {}
  bool contains(b2Vec2 p) const { return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y; }
};

}  // namespace

std::vector<int> ParticleSystem::particlesInBox(Vec2 lower, Vec2 upper) const {
  std::vector<int> inside;
  const AxisBox box(lower, upper);
  for (int i = 0; i < count(); ++i) {
    if (box.contains(position_[i])) inside.push_back(i);
  }
  return inside;
}

int ParticleSystem::countInBox(Vec2 lower, Vec2 upper) const {
  const AxisBox box(lower, upper);
  return static_cast<int>(std::count_if(position_.begin(), position_.end(), [&](b2Vec2 p) { return box.contains(p); }));
}

int ParticleSystem::destroyParticlesInBox(Vec2 center, Vec2 halfExtents, float angle) {
  if (!isFinite(center) || !isFinite(halfExtents) || !std::isfinite(angle)) return 0;
  const b2Rot turn(angle * std::numbers::pi_v<float> / 180.0f);
  const b2Vec2 middle = toMetres(center);
  const b2Vec2 half = toMetres({std::fabs(halfExtents.x), std::fabs(halfExtents.y)});
  gone_.assign(position_.size(), 0);
  int destroyed = 0;
  for (size_t i = 0; i < position_.size(); ++i) {
    const b2Vec2 local = b2MulT(turn, position_[i] - middle);  // into the box's own frame
    if (std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y) {
      gone_[i] = 1;
      ++destroyed;
    }
  }
  if (destroyed > 0) eraseGone();
  return destroyed;
}

void ParticleSystem::destroyAllParticles() {
  gone_.assign(position_.size(), 1);
  eraseGone();
}

void ParticleSystem::eraseGone() {
  compact(position_, gone_);
  compact(oldPosition_, gone_);
  compact(velocity_, gone_);
  compact(flags_, gone_);
  compact(group_, gone_);
}

void ParticleSystem::step(float dt) {
  const size_t n = position_.size();
  if (n == 0 || !(dt > 0)) return;
  const b2Vec2 g = gravityScale_ * world_.GetGravity();
  const float maxSpeed = 2 * radius_ / dt;
  maxStep_ = maxSpeed * dt;
  for (size_t i = 0; i < n; ++i) {
    b2Vec2 v = velocity_[i] + dt * g;
    const float speed2 = v.LengthSquared();
    if (speed2 > maxSpeed * maxSpeed) v *= maxSpeed / std::sqrt(speed2);
    velocity_[i] = v;
    oldPosition_[i] = position_[i];
    position_[i] += dt * v;
  }
  sortIntoCells();
  findPairs();
  gatherFixtures();
  pushed_.assign(n, b2Vec2_zero);
  relax<true>();
  relax<false>();
  limitDisplacement();
  projectOutOfFixtures(dt);
  rememberBodies();
  // Corrections become velocity too, within limits. The liquid's own add at most a tenth of a
  // radius per step of speed: a hard impact must not become a splash. A wall's push takes
  // away the speed into the wall, up to the push, and adds none: walls do not bounce.
  const float inverseDt = 1.0f / dt;
  const float maxCorrection = kMaxCorrection * radius_ / dt;
  for (size_t i = 0; i < n; ++i) {
    const b2Vec2 wall = inverseDt * pushed_[i];
    b2Vec2 own = inverseDt * (position_[i] - oldPosition_[i]) - velocity_[i] - wall;
    const float c2 = own.LengthSquared();
    if (c2 > maxCorrection * maxCorrection) own *= maxCorrection / std::sqrt(c2);
    b2Vec2 v = velocity_[i] + own;
    const float wallSpeed = wall.Length();
    if (wallSpeed > 0) {
      const b2Vec2 normal = (1.0f / wallSpeed) * wall;
      v += std::min(wallSpeed, std::max(-b2Dot(v, normal), 0.0f)) * normal;
      v -= kWallFriction * (v - b2Dot(v, normal) * normal);  // liquid clings to what it wets
    }
    velocity_[i] = v;
  }
}

// A violent push moves a particle no further in a step than free flight would.
void ParticleSystem::limitDisplacement() {
  for (size_t i = 0; i < position_.size(); ++i) {
    const b2Vec2 move = position_[i] - oldPosition_[i];
    const float d2 = move.LengthSquared();
    if (d2 > maxStep_ * maxStep_) position_[i] = oldPosition_[i] + (maxStep_ / std::sqrt(d2)) * move;
  }
}

void ParticleSystem::sortIntoCells() {
  const size_t n = position_.size();
  const float inverseCell = 1.0f / support_;
  key_.resize(n);
  order_.resize(n);
  keyScratch_.resize(n);
  orderScratch_.resize(n);
  std::uint32_t someKey = 0, everyKey = ~0u;  // bits set in some key, and in every key
  for (size_t i = 0; i < n; ++i) {
    key_[i] = cellKey(cellCoordinate(position_[i].x, inverseCell), cellCoordinate(position_[i].y, inverseCell));
    order_[i] = static_cast<std::uint32_t>(i);
    someKey |= key_[i];
    everyKey &= key_[i];
  }
  // Least significant digit first, 8 bits a pass; a pass where every key shares the digit
  // changes nothing and is skipped.
  for (int shift = 0; shift < 32; shift += 8) {
    if ((((someKey ^ everyKey) >> shift) & 0xFF) == 0) continue;
    std::uint32_t histogram[257] = {};
    for (size_t i = 0; i < n; ++i) ++histogram[((key_[i] >> shift) & 0xFF) + 1];
    for (int d = 0; d < 256; ++d) histogram[d + 1] += histogram[d];
    for (size_t i = 0; i < n; ++i) {
      const std::uint32_t slot = histogram[(key_[i] >> shift) & 0xFF]++;
      keyScratch_[slot] = key_[i];
      orderScratch_[slot] = order_[i];
    }
    key_.swap(keyScratch_);
    order_.swap(orderScratch_);
  }
  gather(position_, order_, vectorScratch_);
  gather(oldPosition_, order_, vectorScratch_);
  gather(velocity_, order_, vectorScratch_);
  gather(flags_, order_, flagScratch_);
  gather(group_, order_, groupScratch_);
}

// Every candidate is written and kept only when close enough: no branch to mispredict. A
// kept pair holds its squared distance and offset until the first relaxation pass finishes
// it (weight, direction and the kind from both particles' flags).
void ParticleSystem::findPairs() {
  const size_t n = position_.size();
  const float support2 = support_ * support_;
  const b2Vec2* __restrict p = position_.data();
  const std::uint32_t* __restrict keys = key_.data();
  size_t count = 0, sameEnd = 0, belowStart = 0, belowEnd = 0;
  for (size_t i = 0; i < n; ++i) {
    const std::uint32_t key = keys[i];
    const std::uint32_t below = key + (1u << 16) - 1;  // cell (cx - 1, cy + 1)
    sameEnd = std::max(sameEnd, i + 1);
    while (sameEnd < n && keys[sameEnd] <= key + 1) ++sameEnd;  // own cell and the next
    while (belowStart < n && keys[belowStart] < below) ++belowStart;
    belowEnd = std::max(belowEnd, belowStart);
    while (belowEnd < n && keys[belowEnd] <= below + 2) ++belowEnd;
    const size_t needed = count + (sameEnd - i - 1) + (belowEnd - belowStart);
    if (needed > pairs_.size()) pairs_.resize(std::max(needed, 2 * pairs_.size()));
    Pair* __restrict out = pairs_.data();
    const b2Vec2 pi = p[i];
    auto test = [&](size_t j) {
      const float dx = p[j].x - pi.x, dy = p[j].y - pi.y;
      const float d2 = dx * dx + dy * dy;
      out[count] = {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), d2, dx, dy, 0};
      count += d2 < support2;
    };
    for (size_t j = i + 1; j < sameEnd; ++j) test(j);
    for (size_t j = belowStart; j < belowEnd; ++j) test(j);
  }
  pairCount_ = count;
}

// Pairs come grouped by their first particle, so its sums stay in registers until it changes.
// The first pass measures the constraint's gradients, the second (after the particles moved)
// refreshes the pairs and reuses them: they change little within a step.
template <bool kFirstPass>
void ParticleSystem::relax() {
  constexpr bool refreshPairs = !kFirstPass, withViscosity = !kFirstPass;
  const size_t n = position_.size();
  const std::span<Pair> pairs(pairs_.data(), pairCount_);
  sums_.assign(n, Sums{});
  lambda_.resize(n);
  denominator_.resize(n);
  b2Vec2* __restrict p = position_.data();
  const b2Vec2* __restrict old = oldPosition_.data();
  Sums* __restrict sums = sums_.data();
  b2Vec2* __restrict lambda = lambda_.data();
  float* __restrict denominator = denominator_.data();
  const std::uint32_t* __restrict flags = flags_.data();
  const float inverseSupport = 1.0f / support_;
  const float gradientScale = 2.0f * inverseSupport / restDensity_;

  std::uint32_t current = pairs.empty() ? 0 : pairs[0].a;
  Sums own;
  b2Vec2 pa = pairs.empty() ? b2Vec2_zero : p[current];
  std::uint32_t flagsA = pairs.empty() ? 0 : flags[current];
  for (Pair& pair : pairs) {
    if (pair.a != current) {
      sums[current].add(own);
      current = pair.a;
      own = Sums{};
      pa = p[current];
      flagsA = flags[current];
    }
    if constexpr (kFirstPass) {  // weight and direction from the squared distance and offset
      const float d2 = std::max(pair.w, 1e-18f);
      const float inverse = inverseSqrt(d2);
      pair.w = 1 - d2 * inverse * inverseSupport;
      const bool coincident = pair.w > 1 - 1e-6f;  // any fixed direction separates them
      pair.nx = coincident ? 1.0f : pair.nx * inverse;
      pair.ny = coincident ? 0.0f : pair.ny * inverse;
      const std::uint32_t both = flagsA & flags[pair.b], either = flagsA | flags[pair.b];
      pair.kind = (both & particleTensile) | (either & particleViscous);
    }
    if constexpr (refreshPairs) {  // same pairs, weights and directions from the moved positions
      const b2Vec2 d = p[pair.b] - pa;
      const float d2 = std::max(d.LengthSquared(), 1e-18f);
      const float inverse = inverseSqrt(d2);
      pair.w = std::max(0.0f, 1 - d2 * inverse * inverseSupport);
      if (d2 > 1e-18f) {
        pair.nx = d.x * inverse;
        pair.ny = d.y * inverse;
      }
    }
    const float w2 = pair.w * pair.w;
    const float g = gradientScale * pair.w;
    own.density += w2;
    own.nearDensity += w2 * pair.w;
    Sums& other = sums[pair.b];
    other.density += w2;
    other.nearDensity += w2 * pair.w;
    if constexpr (kFirstPass) {
      own.gradientX += g * pair.nx;
      own.gradientY += g * pair.ny;
      own.gradientSquares += g * g;
      other.gradientX -= g * pair.nx;
      other.gradientY -= g * pair.ny;
      other.gradientSquares += g * g;
    }
  }
  if (!pairs.empty()) sums[current].add(own);

  // Density constraint C = density / rest - 1 solved for its multiplier (position-based
  // fluids); only tensile particles keep a negative C, which pulls their neighbours in.
  const float nearScale = kNearStiffness * support_ / restDensity_;
  for (size_t i = 0; i < n; ++i) {
    const Sums& sum = sums[i];
    const float floor = (flags[i] & particleTensile) ? -kMaxTension : 0.0f;
    const float constraint = std::max(sum.density / restDensity_ - 1.0f, floor);
    if constexpr (kFirstPass) {
      const float gradient2 = sum.gradientX * sum.gradientX + sum.gradientY * sum.gradientY + sum.gradientSquares;
      denominator[i] = 1.0f / (gradient2 + softness_);
    }
    lambda[i].Set(-constraint * denominator[i], nearScale * sum.nearDensity);
  }

  // Viscosity rides on the last pass as a displacement: the share of a pair's approach in
  // this step that it removes, which is the same as damping the velocity it becomes.
  // What belongs to the first particle of a run of pairs is read once per run: within its
  // run only its partners move.
  current = pairs.empty() ? 0 : pairs[0].a;
  b2Vec2 move = b2Vec2_zero;
  b2Vec2 la = pairs.empty() ? b2Vec2_zero : lambda[current];
  b2Vec2 travelA = pairs.empty() ? b2Vec2_zero : p[current] - old[current];
  for (const Pair& pair : pairs) {
    if (pair.a != current) {
      p[current] += move;
      current = pair.a;
      move.SetZero();
      la = lambda[current];
      travelA = p[current] - old[current];
    }
    // Written without data-dependent branches: half of these tests would be mispredicted.
    const b2Vec2 lb = lambda[pair.b];
    const float multiplier = la.x + lb.x;
    const float repulsive = 0.5f * (multiplier - std::fabs(multiplier));
    const float chosen = (pair.kind & particleTensile) ? multiplier : repulsive;
    float displacement = -chosen * gradientScale * pair.w + 0.25f * (la.y + lb.y) * pair.w * pair.w;
    if constexpr (withViscosity) {
      const b2Vec2 relative = (travelA + move) - (p[pair.b] - old[pair.b]);
      const float approach = relative.x * pair.nx + relative.y * pair.ny;
      const float strength = (pair.kind & particleViscous) ? kViscousViscosity : kViscosity;
      displacement += 0.25f * strength * pair.w * (approach + std::fabs(approach));
    }
    const b2Vec2 shift(displacement * pair.nx, displacement * pair.ny);
    move -= shift;
    p[pair.b] += shift;
  }
  if (!pairs.empty()) p[current] += move;
}

void ParticleSystem::gatherFixtures() {
  b2AABB all;
  all.lowerBound.Set(b2_maxFloat, b2_maxFloat);
  all.upperBound.Set(-b2_maxFloat, -b2_maxFloat);
  for (size_t i = 0; i < position_.size(); ++i) {
    all.lowerBound = b2Min(all.lowerBound, b2Min(position_[i], oldPosition_[i]));
    all.upperBound = b2Max(all.upperBound, b2Max(position_[i], oldPosition_[i]));
  }
  const float grow = radius_ + b2_polygonRadius + 2 * maxStep_;
  all.lowerBound -= b2Vec2(grow, grow);
  all.upperBound += b2Vec2(grow, grow);
  fixtures_.clear();
  FixtureGatherer gatherer;
  gatherer.fixtures = &fixtures_;
  world_.QueryAABB(&gatherer, all);
  // Bodies that move push last: a static wall's sweep runs back along the particle's path,
  // which would undo a moving wall's push.
  std::stable_partition(fixtures_.begin(), fixtures_.end(),
                        [](const b2Fixture* f) { return f->GetBody()->GetType() == b2_staticBody; });
}

// Where a body stood when the particles last saw it. A body found further away than this
// was placed there, not moved, and sweeps nothing.
bool ParticleSystem::previousTransform(b2Body* body, b2Transform& out) const {
  const std::uintptr_t id = body->GetUserData().pointer;
  if (id == 0) return false;  // not one of the world's own bodies: nothing to tell it by
  auto found = std::lower_bound(frames_.begin(), frames_.end(), id,
                                [](const BodyFrame& f, std::uintptr_t key) { return f.id < key; });
  if (found == frames_.end() || found->id != id) return false;
  const b2Transform& now = body->GetTransform();
  const b2Rot turn = b2MulT(b2Rot(found->angle), now.q);
  if (b2DistanceSquared(found->position, now.p) > kMaxSweep * kMaxSweep || turn.c < std::cos(kMaxSweepTurn)) {
    return false;
  }
  out.Set(found->position, found->angle);
  return true;
}

void ParticleSystem::rememberBodies() {
  frames_.clear();
  for (b2Fixture* fixture : fixtures_) {
    b2Body* body = fixture->GetBody();
    if (body->GetType() == b2_staticBody || body->GetUserData().pointer == 0) continue;
    frames_.push_back({body->GetUserData().pointer, body->GetPosition(), body->GetAngle()});
  }
  std::sort(frames_.begin(), frames_.end(), [](const BodyFrame& a, const BodyFrame& b) { return a.id < b.id; });
  frames_.erase(
      std::unique(frames_.begin(), frames_.end(), [](const BodyFrame& a, const BodyFrame& b) { return a.id == b.id; }),
      frames_.end());
}

// Each particle's path of the step is swept in the body's own frame, from where it was
// against the body where it was to where it is against the body where it is now: a wall that
// moved or turned meanwhile catches the particles it passed over, and the ray starts outside
// the wall, where the particle was left last step. Static bodies are swept only with strict
// checking. Cells are those of the predicted positions; since then a particle has moved by
// at most two free-flight steps, which the cell range allows for.
void ParticleSystem::projectOutOfFixtures(float dt) {
  const size_t n = position_.size();
  const float inverseCell = 1.0f / support_;
  const float grow = radius_ + b2_polygonRadius;
  const float cellGrow = grow + 2 * maxStep_;
  const float impulsePerMetre = particleMass_ / dt;
  const b2Transform identity = [] {
    b2Transform xf;
    xf.SetIdentity();
    return xf;
  }();
  for (b2Fixture* fixture : fixtures_) {
    b2Body* body = fixture->GetBody();
    if (!body->IsEnabled()) continue;
    const b2Shape* shape = fixture->GetShape();
    const b2Transform& xf = body->GetTransform();
    const bool dynamic = body->GetType() == b2_dynamicBody;
    b2Transform before = xf;
    b2AABB box = fixture->GetAABB(0);
    bool moving = body->GetType() != b2_staticBody && previousTransform(body, before) &&
                  (before.p != xf.p || before.q.s != xf.q.s || before.q.c != xf.q.c);
    if (moving) {
      b2AABB then, now;
      shape->ComputeAABB(&then, before, 0);
      shape->ComputeAABB(&now, xf, 0);
      box.Combine(then, now);
    }
    const bool sweep = strict_ || moving;
    const std::uint32_t cx0 = cellCoordinate(box.lowerBound.x - cellGrow, inverseCell);
    const std::uint32_t cx1 = cellCoordinate(box.upperBound.x + cellGrow, inverseCell);
    const std::uint32_t cy0 = cellCoordinate(box.lowerBound.y - cellGrow, inverseCell);
    const std::uint32_t cy1 = cellCoordinate(box.upperBound.y + cellGrow, inverseCell);
    box.lowerBound -= b2Vec2(grow, grow);
    box.upperBound += b2Vec2(grow, grow);
    for (std::uint32_t cy = cy0; cy <= cy1; ++cy) {
      auto first = std::lower_bound(key_.begin(), key_.end(), cellKey(cx0, cy));
      for (size_t i = static_cast<size_t>(first - key_.begin()); i < n && key_[i] <= cellKey(cx1, cy); ++i) {
        b2Vec2 p = position_[i];
        const b2Vec2 old = oldPosition_[i];
        const b2Vec2 low = b2Min(p, old), high = b2Max(p, old);
        const bool near =
            p.x >= box.lowerBound.x && p.x <= box.upperBound.x && p.y >= box.lowerBound.y && p.y <= box.upperBound.y;
        const bool crossing = sweep && high.x >= box.lowerBound.x && low.x <= box.upperBound.x &&
                              high.y >= box.lowerBound.y && low.y <= box.upperBound.y;
        if (!near && !crossing) continue;
        const b2Vec2 start = p;
        if (crossing) {
          const b2Vec2 from = b2MulT(before, old), to = b2MulT(xf, p);
          b2RayCastInput ray{from, to, 1.0f};
          b2RayCastOutput hit;
          if (b2DistanceSquared(from, to) > b2_epsilon && shape->RayCast(&hit, ray, identity, 0)) {
            p = b2Mul(xf, from + hit.fraction * (to - from) + radius_ * hit.normal);
          }
        }
        SurfacePoint surface;
        if (nearestSurface(fixture, xf, p, old, radius_, surface) && surface.distance < radius_) {
          p += (radius_ - surface.distance) * surface.normal;
        }
        if (p == start) continue;
        // A loose body does not press a particle back into the static wall that holds it:
        // the particle stays, under the body's edge until it flows away, and the body
        // settles on the wall instead of on a layer of trapped liquid.
        if (dynamic && b2Dot(p - start, pushed_[i]) < 0) continue;
        position_[i] = p;
        pushed_[i] += p - start;
        if (dynamic) body->ApplyLinearImpulse(-impulsePerMetre * (p - start), p, true);
      }
    }
  }
}

}  // namespace platform
