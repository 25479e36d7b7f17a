// The liquid is a position-based solver with two densities per particle (after Clavet et al.,
// "Particle-based viscoelastic fluid simulation", 2005), stepped as follows:
//   1. gravity into the velocities, which are capped at one diameter per step;
//   2. positions predicted from the velocities, the old ones kept;
//   3. particles radix-sorted by grid cell (cell = support distance) and every pair closer
//      than the support found once, scanning the sorted cells row by row;
//   4. relaxation: with q = distance / support, density = sum (1 - q)^2 and near density =
//      sum (1 - q)^3; pressure k (density - rest) pushes pairs apart (and, for tensile
//      particles below rest density, pulls them together: surface tension), near pressure
//      k_near * near density keeps particles from clumping. Each pair moves both ends by
//      half its displacement (Jacobi, in pair order, so the result is deterministic);
//   5. velocities from the displacement, then pairwise viscosity on approaching pairs;
//   6. each particle near a fixture is swept from its old position (a ray cast, so nothing
//      tunnels through thin walls) and pushed out to one radius from the shape; its velocity
//      into the shape is removed and the change of momentum goes to a dynamic body.
// The sort keeps the particle arrays in cell order, so neighbours are close in memory.
#include "platform/fluid.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/console.h"
#include "platform/physics_body.h"

namespace platform {
namespace {

constexpr float kRestSpacing = 0.75f;    // particle diameters between neighbours at rest
constexpr float kSupport = 2.0f;         // rest spacings within which particles interact
constexpr float kStiffness = 0.30f;      // pressure displacement, in supports per unit density
constexpr float kNearStiffness = 0.60f;  // near-pressure displacement, likewise
constexpr float kMaxTension = 0.25f;     // how far below rest density cohesion still grows
constexpr int kRelaxIterations = 2;
constexpr float kViscosity = 0.10f;      // share of approach speed removed per pair and step
constexpr float kViscousViscosity = 0.60f;
constexpr int kMaxParticles = 200000;

constexpr std::uint32_t kCellBias = 32768;  // cell coordinates stay positive and 16-bit

std::uint32_t cellCoordinate(float value, float inverseCell) {
  float c = std::floor(value * inverseCell) + static_cast<float>(kCellBias);
  return static_cast<std::uint32_t>(std::clamp(c, 1.0f, 65534.0f));
}

std::uint32_t cellKey(std::uint32_t cx, std::uint32_t cy) { return (cy << 16) | cx; }

// Density a particle sees inside a square lattice of the given spacing.
float latticeDensity(float spacing, float support) {
  float density = 0;
  int reach = static_cast<int>(std::ceil(support / spacing));
  for (int j = -reach; j <= reach; ++j) {
    for (int i = -reach; i <= reach; ++i) {
      if (i == 0 && j == 0) continue;
      float q = std::hypot(i * spacing, j * spacing) / support;
      if (q < 1) density += (1 - q) * (1 - q);
    }
  }
  return density;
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
    default: return false;  // chains are never made by the world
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

ParticleSystem::ParticleSystem(b2World& world, const ParticleSystemDef& def)
    : world_(world),
      radius_(std::max(std::isfinite(def.radius) ? def.radius : 3.0f, 0.1f) / kPointsPerMetre),
      gravityScale_(std::isfinite(def.gravityScale) ? def.gravityScale : 1.0f),
      strict_(def.strictContactCheck) {
  const float spacing = kRestSpacing * 2 * radius_;
  support_ = kSupport * spacing;
  restDensity_ = latticeDensity(spacing, support_);
  float density = std::isfinite(def.density) && def.density > 0 ? def.density : 1.0f;
  particleMass_ = density * spacing * spacing;
}

int ParticleSystem::createGroup(const ParticleGroupDef& def) {
  const float diameter = 2 * radius_ * kPointsPerMetre;
  const float stride = std::isfinite(def.stride) && def.stride > 0 ? std::max(def.stride, 0.25f * diameter)
                                                                    : kRestSpacing * diameter;
  const bool box = def.shape == ParticleShape::box;
  const float halfW = box ? def.width / 2 : def.radius, halfH = box ? def.height / 2 : def.radius;
  if (!std::isfinite(halfW) || !std::isfinite(halfH) || halfW <= 0 || halfH <= 0 || !isFinite(def.position) ||
      !std::isfinite(def.angle)) {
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
  groups_.push_back({def.color});
  const auto groupIndex = static_cast<std::uint16_t>(groups_.size() - 1);

  const float angle = def.angle * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(angle), s = std::sin(angle);
  const float startX = -(columns - 1) * stride / 2, startY = -(rows - 1) * stride / 2;
  const Vec2 v{def.velocity.x / kPointsPerMetre, def.velocity.y / kPointsPerMetre};
  const bool velocityOk = isFinite(def.velocity);
  int made = 0;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      float lx = startX + i * stride, ly = startY + j * stride;
      if (!box && lx * lx + ly * ly > def.radius * def.radius) continue;
      x_.push_back((def.position.x + c * lx - s * ly) / kPointsPerMetre);
      y_.push_back((def.position.y + s * lx + c * ly) / kPointsPerMetre);
      vx_.push_back(velocityOk ? v.x : 0);
      vy_.push_back(velocityOk ? v.y : 0);
      flags_.push_back(def.flags);
      group_.push_back(groupIndex);
      ++made;
    }
  }
  oldX_ = x_;
  oldY_ = y_;
  return made;
}

std::vector<int> ParticleSystem::particlesInBox(Vec2 lower, Vec2 upper) const {
  std::vector<int> inside;
  const float x0 = std::min(lower.x, upper.x) / kPointsPerMetre, x1 = std::max(lower.x, upper.x) / kPointsPerMetre;
  const float y0 = std::min(lower.y, upper.y) / kPointsPerMetre, y1 = std::max(lower.y, upper.y) / kPointsPerMetre;
  for (int i = 0; i < count(); ++i) {
    if (x_[i] >= x0 && x_[i] <= x1 && y_[i] >= y0 && y_[i] <= y1) inside.push_back(i);
  }
  return inside;
}

int ParticleSystem::destroyParticlesInBox(Vec2 center, Vec2 halfExtents, float angle) {
  if (!isFinite(center) || !isFinite(halfExtents) || !std::isfinite(angle)) return 0;
  const float a = angle * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  const float cx = center.x / kPointsPerMetre, cy = center.y / kPointsPerMetre;
  const float hx = std::fabs(halfExtents.x) / kPointsPerMetre, hy = std::fabs(halfExtents.y) / kPointsPerMetre;
  std::vector<char> gone(x_.size(), 0);
  int destroyed = 0;
  for (size_t i = 0; i < x_.size(); ++i) {
    float dx = x_[i] - cx, dy = y_[i] - cy;
    float lx = c * dx + s * dy, ly = -s * dx + c * dy;  // into the box's own frame
    if (std::fabs(lx) <= hx && std::fabs(ly) <= hy) {
      gone[i] = 1;
      ++destroyed;
    }
  }
  if (destroyed > 0) eraseIf(gone);
  return destroyed;
}

void ParticleSystem::destroyAllParticles() {
  std::vector<char> gone(x_.size(), 1);
  eraseIf(gone);
}

void ParticleSystem::eraseIf(const std::vector<char>& gone) {
  compact(x_, gone);
  compact(y_, gone);
  compact(vx_, gone);
  compact(vy_, gone);
  compact(oldX_, gone);
  compact(oldY_, gone);
  compact(flags_, gone);
  compact(group_, gone);
}

void ParticleSystem::step(float dt) {
  const size_t n = x_.size();
  if (n == 0 || !(dt > 0)) return;
  const b2Vec2 g = gravityScale_ * world_.GetGravity();
  const float maxSpeed = 2 * radius_ / dt;
  oldX_.resize(n);
  oldY_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    float vx = vx_[i] + g.x * dt, vy = vy_[i] + g.y * dt;
    float speed2 = vx * vx + vy * vy;
    if (speed2 > maxSpeed * maxSpeed) {
      float scale = maxSpeed / std::sqrt(speed2);
      vx *= scale;
      vy *= scale;
    }
    vx_[i] = vx;
    vy_[i] = vy;
    oldX_[i] = x_[i];
    oldY_[i] = y_[i];
    x_[i] += vx * dt;
    y_[i] += vy * dt;
  }
  sortIntoCells();
  findPairs();
  relax();
  const float inverseDt = 1.0f / dt;
  for (size_t i = 0; i < n; ++i) {
    vx_[i] = (x_[i] - oldX_[i]) * inverseDt;
    vy_[i] = (y_[i] - oldY_[i]) * inverseDt;
  }
  applyViscosity();
  collideWithFixtures();
}

void ParticleSystem::sortIntoCells() {
  const size_t n = x_.size();
  const float inverseCell = 1.0f / support_;
  key_.resize(n);
  order_.resize(n);
  keyScratch_.resize(n);
  orderScratch_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    key_[i] = cellKey(cellCoordinate(x_[i], inverseCell), cellCoordinate(y_[i], inverseCell));
    order_[i] = static_cast<std::uint32_t>(i);
  }
  // Least significant digit first, 8 bits a pass; a pass where every key shares the digit
  // changes nothing and is skipped.
  for (int shift = 0; shift < 32; shift += 8) {
    std::uint32_t histogram[257] = {};
    for (size_t i = 0; i < n; ++i) ++histogram[((key_[i] >> shift) & 0xFF) + 1];
    if (histogram[((key_[0] >> shift) & 0xFF) + 1] == n) continue;
    for (int d = 0; d < 256; ++d) histogram[d + 1] += histogram[d];
    for (size_t i = 0; i < n; ++i) {
      std::uint32_t slot = histogram[(key_[i] >> shift) & 0xFF]++;
      keyScratch_[slot] = key_[i];
      orderScratch_[slot] = order_[i];
    }
    key_.swap(keyScratch_);
    order_.swap(orderScratch_);
  }
  gather(x_, order_, floatScratch_);
  gather(y_, order_, floatScratch_);
  gather(vx_, order_, floatScratch_);
  gather(vy_, order_, floatScratch_);
  gather(oldX_, order_, floatScratch_);
  gather(oldY_, order_, floatScratch_);
  gather(flags_, order_, flagScratch_);
  gather(group_, order_, groupScratch_);
}

void ParticleSystem::findPairs() {
  const size_t n = x_.size();
  const float support2 = support_ * support_;
  const float inverseSupport = 1.0f / support_;
  pairs_.clear();
  auto test = [&](size_t i, size_t j) {
    float dx = x_[j] - x_[i], dy = y_[j] - y_[i];
    float d2 = dx * dx + dy * dy;
    if (d2 >= support2) return;
    float d = std::sqrt(d2);
    Pair pair{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), 1 - d * inverseSupport, 1, 0};
    if (d > 1e-9f) {
      pair.nx = dx / d;
      pair.ny = dy / d;
    }
    pairs_.push_back(pair);
  };
  size_t nextRow = 0;
  for (size_t i = 0; i < n; ++i) {
    const std::uint32_t key = key_[i];
    for (size_t j = i + 1; j < n && key_[j] <= key + 1; ++j) test(i, j);  // own cell and the next
    const std::uint32_t below = key + (1u << 16) - 1;                     // (cx - 1, cy + 1)
    while (nextRow < n && key_[nextRow] < below) ++nextRow;
    for (size_t j = nextRow; j < n && key_[j] <= below + 2; ++j) test(i, j);
  }
}

void ParticleSystem::relax() {
  const size_t n = x_.size();
  density_.resize(n);
  nearDensity_.resize(n);
  pressure_.resize(n);
  nearPressure_.resize(n);
  const float inverseSupport = 1.0f / support_;
  for (int iteration = 0; iteration < kRelaxIterations; ++iteration) {
    if (iteration > 0) {  // same pairs, weights and directions from the moved positions
      for (Pair& pair : pairs_) {
        float dx = x_[pair.b] - x_[pair.a], dy = y_[pair.b] - y_[pair.a];
        float d = std::sqrt(dx * dx + dy * dy);
        pair.w = std::max(0.0f, 1 - d * inverseSupport);
        if (d > 1e-9f) {
          pair.nx = dx / d;
          pair.ny = dy / d;
        }
      }
    }
    std::fill(density_.begin(), density_.end(), 0.0f);
    std::fill(nearDensity_.begin(), nearDensity_.end(), 0.0f);
    for (const Pair& pair : pairs_) {
      float w2 = pair.w * pair.w, w3 = w2 * pair.w;
      density_[pair.a] += w2;
      density_[pair.b] += w2;
      nearDensity_[pair.a] += w3;
      nearDensity_[pair.b] += w3;
    }
    const float tensionFloor = -kMaxTension * restDensity_;
    for (size_t i = 0; i < n; ++i) {
      float excess = density_[i] - restDensity_;
      excess = (flags_[i] & tensileParticle) ? std::max(excess, tensionFloor) : std::max(excess, 0.0f);
      pressure_[i] = kStiffness * support_ * excess / restDensity_;
      nearPressure_[i] = kNearStiffness * support_ * nearDensity_[i] / restDensity_;
    }
    for (const Pair& pair : pairs_) {
      float p = pressure_[pair.a] + pressure_[pair.b];
      if (p < 0 && !(flags_[pair.a] & flags_[pair.b] & tensileParticle)) p = 0;
      float displacement = 0.25f * pair.w * (p + (nearPressure_[pair.a] + nearPressure_[pair.b]) * pair.w);
      float dx = displacement * pair.nx, dy = displacement * pair.ny;
      x_[pair.a] -= dx;
      y_[pair.a] -= dy;
      x_[pair.b] += dx;
      y_[pair.b] += dy;
    }
  }
}

void ParticleSystem::applyViscosity() {
  for (const Pair& pair : pairs_) {
    float approach = (vx_[pair.a] - vx_[pair.b]) * pair.nx + (vy_[pair.a] - vy_[pair.b]) * pair.ny;
    if (approach <= 0) continue;
    float strength = ((flags_[pair.a] | flags_[pair.b]) & viscousParticle) ? kViscousViscosity : kViscosity;
    float impulse = 0.5f * strength * pair.w * approach;
    vx_[pair.a] -= impulse * pair.nx;
    vy_[pair.a] -= impulse * pair.ny;
    vx_[pair.b] += impulse * pair.nx;
    vy_[pair.b] += impulse * pair.ny;
  }
}

void ParticleSystem::collideWithFixtures() {
  const size_t n = x_.size();
  b2AABB all;
  all.lowerBound.Set(b2_maxFloat, b2_maxFloat);
  all.upperBound.Set(-b2_maxFloat, -b2_maxFloat);
  for (size_t i = 0; i < n; ++i) {
    all.lowerBound.Set(std::min({all.lowerBound.x, x_[i], oldX_[i]}), std::min({all.lowerBound.y, y_[i], oldY_[i]}));
    all.upperBound.Set(std::max({all.upperBound.x, x_[i], oldX_[i]}), std::max({all.upperBound.y, y_[i], oldY_[i]}));
  }
  const b2Vec2 margin(radius_ + b2_polygonRadius, radius_ + b2_polygonRadius);
  all.lowerBound -= margin;
  all.upperBound += margin;
  fixtures_.clear();
  FixtureGatherer gatherer;
  gatherer.fixtures = &fixtures_;
  world_.QueryAABB(&gatherer, all);

  // Cells are those of the predicted positions; relaxation moves particles by less than a
  // support, so one support of margin finds every particle that may touch.
  const float inverseCell = 1.0f / support_;
  const float reach = radius_;
  const int passes = strict_ ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (b2Fixture* fixture : fixtures_) {
      b2Body* body = fixture->GetBody();
      if (!body->IsEnabled()) continue;
      const b2Transform& xf = body->GetTransform();
      const bool dynamic = body->GetType() == b2_dynamicBody;
      b2AABB box = fixture->GetAABB(0);
      const float grow = radius_ + support_;
      const std::uint32_t cx0 = cellCoordinate(box.lowerBound.x - grow, inverseCell);
      const std::uint32_t cx1 = cellCoordinate(box.upperBound.x + grow, inverseCell);
      const std::uint32_t cy0 = cellCoordinate(box.lowerBound.y - grow, inverseCell);
      const std::uint32_t cy1 = cellCoordinate(box.upperBound.y + grow, inverseCell);
      box.lowerBound -= margin;
      box.upperBound += margin;
      for (std::uint32_t cy = cy0; cy <= cy1; ++cy) {
        auto first = std::lower_bound(key_.begin(), key_.end(), cellKey(cx0, cy));
        for (size_t i = static_cast<size_t>(first - key_.begin()); i < n && key_[i] <= cellKey(cx1, cy); ++i) {
          b2Vec2 p(x_[i], y_[i]), old(oldX_[i], oldY_[i]);
          if (std::max(p.x, old.x) < box.lowerBound.x || std::min(p.x, old.x) > box.upperBound.x ||
              std::max(p.y, old.y) < box.lowerBound.y || std::min(p.y, old.y) > box.upperBound.y) {
            continue;
          }
          bool touched = false;
          b2Vec2 normal = b2Vec2_zero;
          b2RayCastInput ray{old, p, 1.0f};
          b2RayCastOutput hit;
          if (b2DistanceSquared(old, p) > b2_epsilon && fixture->RayCast(&hit, ray, 0)) {
            p = old + hit.fraction * (p - old) + radius_ * hit.normal;
            normal = hit.normal;
            touched = true;
          }
          SurfacePoint surface;
          if (nearestSurface(fixture, xf, p, old, reach, surface) && surface.distance < radius_) {
            p += (radius_ - surface.distance) * surface.normal;
            normal = surface.normal;
            touched = true;
          }
          if (!touched) continue;
          x_[i] = p.x;
          y_[i] = p.y;
          b2Vec2 v(vx_[i], vy_[i]);
          b2Vec2 relative = v - body->GetLinearVelocityFromWorldPoint(p);
          float into = b2Dot(relative, normal);
          if (into >= 0) continue;
          b2Vec2 change = -into * normal;
          vx_[i] += change.x;
          vy_[i] += change.y;
          if (dynamic) body->ApplyLinearImpulse(-particleMass_ * change, p, true);
        }
      }
    }
  }
}

}  // namespace platform
