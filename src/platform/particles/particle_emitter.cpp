/*
 * Emits particles against a clock passed in from outside and derives their place and look from
 * birth values and age, so nothing is integrated from frame to frame. An update lets emit work out
 * which particles are due and spawn them, then drops the expired ones; draw uses the time stored
 * by the last update. The emitter and its layer point at each other, and whichever is destroyed
 * first clears the other's pointer.
 */
#include "platform/particles/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/display/group.h"
#include "platform/render/render_batch.h"
#include "platform/runtime/random.h"

namespace platform {
namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

// Uniform in [-1, 1).
double spread(Random& random) { return random.real() * 2 - 1; }

}  // namespace

int ParticleAttachment::emissionCount() const {
  // Rate 10 for 250 ms gives 2.5, rounded up to 3: the particles due at 0, 100 and 200 ms. For 300
  // ms it is also 3, as the one due at 300 falls outside. A product that rounding leaves a hair
  // above 3 would become 4 without the tolerance.
  if (rate <= 0 || durationMs <= 0) return 0;
  // The k-th particle is due at k / rate seconds; the tolerance keeps exact products exact.
  return static_cast<int>(std::ceil(rate * durationMs / 1000 - 1e-9));
}

ParticleEmitter::ParticleEmitter(std::string name, double x, double y, double rotation, bool showMarker, bool loops,
                                 ObjectHandle home, Group& fallback)
    : name_(std::move(name)),
      showMarker_(showMarker),
      loops_(loops),
      home_(home),
      fallback_(fallback),
      lastX_(x),
      lastY_(y),
      lastRotation_(rotation) {
  displayObject();
}

ParticleEmitter::~ParticleEmitter() {
  if (layer_) {
    // Cut before the removal, so that the layer's destructor does not call layerGone on an emitter
    // that is itself being destroyed.
    layer_->emitter_ = nullptr;
    layer_->removeSelf();
  }
}

std::size_t ParticleEmitter::particleCount() const {
  std::size_t count = 0;
  for (const auto& a : attachments_) count += a.pool.size();
  return count;
}

// While there is a layer its placement is the only truth, so moving the display object moves the
// emitter; the last values are read only without one.
double ParticleEmitter::x() const { return layer_ ? layer_->x() : lastX_; }
double ParticleEmitter::y() const { return layer_ ? layer_->y() : lastY_; }
double ParticleEmitter::rotation() const { return layer_ ? layer_->rotation() : lastRotation_; }

DisplayObject& ParticleEmitter::displayObject() {
  if (!layer_) {
    auto layer = std::make_unique<ParticleLayer>(*this);
    layer->setPosition(lastX_, lastY_);
    layer->setRotation(lastRotation_);
    // The plain pointer is kept before ownership passes to the group. It stays valid until the
    // layer's destructor reports back through layerGone.
    layer_ = layer.get();
    Group* home = resolveAs<Group>(home_);
    (home ? *home : fallback_).insert(std::move(layer));
  }
  return *layer_;
}

void ParticleEmitter::layerGone() {
  // Called from the layer's destructor body, when its base object is still whole and can be read.
  // The place must be saved before the pointer is dropped, since a new layer is put there.
  lastX_ = layer_->x();
  lastY_ = layer_->y();
  lastRotation_ = layer_->rotation();
  layer_ = nullptr;
  clear();  // their group is gone with it
}

void ParticleEmitter::attach(std::shared_ptr<const DefinedParticleType> type, double rate, double durationMs,
                             double delayMs) {
  // An attachment begins as finished, so one added to a running emitter emits nothing until the
  // next start.
  ParticleAttachment attachment;
  attachment.type = std::move(type);
  attachment.rate = rate;
  attachment.durationMs = durationMs;
  attachment.delayMs = std::max(0.0, delayMs);
  attachments_.push_back(std::move(attachment));
}

void ParticleEmitter::start() {
  for (auto& a : attachments_) {
    a.cycleMs = 0;
    a.emitted = 0;
    a.finished = false;
  }
  running_ = true;
}

void ParticleEmitter::clear() {
  for (auto& a : attachments_) a.pool.clear();
}

void ParticleEmitter::update(double nowMs, double elapsedMs, Random& random) {
  nowMs_ = nowMs;
  if (running_) {
    // Stays true when there are no attachments, so an empty emitter stops running at its first
    // update.
    bool allFinished = true;
    for (auto& a : attachments_) {
      if (!a.finished) emit(a, a.cycleMs + elapsedMs, nowMs, random);
      allFinished = allFinished && a.finished;
    }
    if (allFinished) running_ = false;
  }
  // A particle outside the screen is judged by where its group shows it.
  const Affine groupToContent = layer_ && layer_->parent() ? layer_->parent()->contentTransform() : Affine{};
  // Runs for stopped emitters too, so that the particles they left behind still age and go.
  for (auto& a : attachments_) {
    const ParticleType& type = a.type->properties;
    const double g = type.weight * kParticleWeightAcceleration;
    a.pool.keepIf([&](std::size_t i) {
      const double age = nowMs - a.pool.bornMs(i);
      if (particleExpired(type, age)) return false;
      if (!type.killOutsideScreen) return true;
      // Start plus velocity times s plus half the fall: at weight 1 and age 500 ms the fall is
      // 1000 * 0.25 / 2 = 125 points. The formula in draw must stay the same, or particles would
      // be judged at another place than they are shown.
      const double s = age / 1000;
      const Point p =
          groupToContent.apply({a.pool.x0(i) + a.pool.vx(i) * s, a.pool.y0(i) + a.pool.vy(i) * s + g * s * s / 2});
      return p.x >= 0 && p.x <= 320 && p.y >= 0 && p.y <= 480;
    });
  }
}

// Emits what falls due up to `cycleEndMs` into the attachment's cycle, wrapping when it loops.
void ParticleEmitter::emit(ParticleAttachment& a, double cycleEndMs, double nowMs, Random& random) {
  const int count = a.emissionCount();
  const double cycleLength = a.delayMs + a.durationMs;
  const double period = a.rate > 0 ? 1000 / a.rate : 0;
  // Delay 100, duration 200 and rate 10 make a 300 ms cycle with births at 100 and 200. If a
  // looping cycle reaches 450 at time 1000, it began at 550; the wrap leaves 150 in a cycle begun
  // at 850, and its first particle is born at 950.
  double cycleStartMs = nowMs - cycleEndMs;  // package time at which this cycle began
  while (true) {
    for (; a.emitted < count; ++a.emitted) {
      const double due = a.delayMs + a.emitted * period;
      if (due > cycleEndMs) break;
      // Born at the due time and not at the update, so a long frame gives the same spacing as
      // several short ones.
      spawn(a, cycleStartMs + due, random);
    }
    if (cycleEndMs < cycleLength) break;
    // A cycle of zero length must end even in a looping emitter: subtracting 0 would never bring
    // the loop to its exit.
    if (!loops_ || cycleLength <= 0) {
      a.finished = true;
      break;
    }
    cycleEndMs -= cycleLength;
    cycleStartMs += cycleLength;
    a.emitted = 0;
  }
  a.cycleMs = cycleEndMs;
}

void ParticleEmitter::spawn(ParticleAttachment& a, double bornMs, Random& random) {
  const ParticleType& type = a.type->properties;
  const double turn = rotation() * kDegrees;
  // With y growing downwards, rotation 0 gives (0, -1), up the screen, and 90 gives (1, 0), to the
  // right.
  const double upX = std::sin(turn), upY = -std::cos(turn);  // the emitter's up, turned clockwise
  double offsetX = 0, offsetY = 0, dirX = upX, dirY = upY;
  switch (type.shape) {
    case EmissionShape::point:
      break;
    case EmissionShape::line: {
      const double along = spread(random) * type.radius;
      offsetX = -upY * along;  // across the up direction: the emitter's own x axis
      offsetY = upX * along;
      break;
    }
    case EmissionShape::circle:
    case EmissionShape::ring: {
      const double angle = random.real() * 360 * kDegrees;
      // The square root spreads births evenly over the area: a quarter of them land within half
      // the radius, which is a quarter of the disc. Without it they would crowd at the centre.
      const double r = type.shape == EmissionShape::ring ? type.radius : type.radius * std::sqrt(random.real());
      dirX = std::cos(angle);
      dirY = std::sin(angle);
      offsetX = dirX * r;
      offsetY = dirY * r;
      break;
    }
  }
  ParticleBirth p;
  p.x = x() + offsetX;
  p.y = y() + offsetY;
  p.vx = dirX * type.velocityStart;
  p.vy = dirY * type.velocityStart;
  p.bornMs = bornMs;
  // Both spreads are drawn even when the variations are 0, so changing a variation does not shift
  // the random numbers that later particles get.
  p.scale = type.scaleStart + spread(random) * type.scaleVariation;
  p.rotation = (type.followsEmitterRotation ? rotation() : 0) + spread(random) * type.rotationVariation;
  a.pool.add(p);
}

void ParticleEmitter::draw(DrawList& list, const Affine& groupToTarget, Color tint, float alpha) const {
  for (const auto& a : attachments_) {
    if (a.pool.empty() || !a.type->picture) continue;
    SDL_Texture* texture = list.texture(*a.type->picture);
    if (!texture) continue;
    const ParticleType& type = a.type->properties;
    const double g = type.weight * kParticleWeightAcceleration;
    // Centred on the origin, so scale and rotation act about the particle's middle.
    const LocalBox box{-type.width / 2, -type.height / 2, type.width / 2, type.height / 2};
    for (std::size_t i = 0; i < a.pool.size(); ++i) {
      const double age = nowMs_ - a.pool.bornMs(i);
      const float shown = alpha * static_cast<float>(particleAlpha(type, age));
      if (shown <= 0) continue;
      const double s = age / 1000;
      const double scale = particleScale(type, a.pool.scale0(i), age);
      const Affine place =
          Affine::place(a.pool.x0(i) + a.pool.vx(i) * s, a.pool.y0(i) + a.pool.vy(i) * s + g * s * s / 2,
                        a.pool.rotation0(i) + type.rotationChange * s, scale, scale);
      list.quad(texture, type.blend, groupToTarget * place, box, TexRect{}, tint, shown);
    }
  }
  if (showMarker_ && layer_) {
    // A small cross with a stroke towards the emitter's up direction, in the emitter's own axes.
    const Affine local = groupToTarget * layer_->localTransform();
    const Color white{1, 1, 1, 1};
    list.segment(BlendMode::normal, local, {-6, 0}, {6, 0}, 1, white, alpha);
    list.segment(BlendMode::normal, local, {0, 6}, {0, -12}, 1, white, alpha);
  }
}

ParticleLayer::ParticleLayer(ParticleEmitter& emitter) : DisplayObject(Kind::particles), emitter_(&emitter) {}

ParticleLayer::~ParticleLayer() {
  if (emitter_) emitter_->layerGone();
}

void ParticleLayer::draw(DrawList& list, const Affine& toTarget, float alpha) const {
  if (!emitter_) return;
  // Particles are kept in the group's coordinates; undo the layer's own placement.
  emitter_->draw(list, toTarget * localTransform().inverted(), fillColor(), alpha);
}

}  // namespace platform
