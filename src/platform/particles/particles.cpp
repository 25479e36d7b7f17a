/*
 * Keeps types and emitters in lists searched by name and passes each request on to the emitter
 * found. Time comes in through update, called by the game or by the frame listener; it moves the
 * clock first and then the emitters in list order. They share one random generator, so that order
 * also decides which numbers each emitter gets.
 */
#include "platform/particles/particles.h"

#include <algorithm>

#include "platform/runtime/console.h"
#include "platform/runtime/runtime.h"

namespace platform {

Particles::Particles(Runtime& runtime, Group* home)
    : runtime_(runtime), home_(home ? home->handle() : ObjectHandle{}) {}

Particles::~Particles() {
  // The frame listener captures this object, so it is disconnected before the emitters it would
  // update are gone.
  setAutoUpdate(false);
  emitters_.clear();  // before the holding group, which may still hold their objects
}

void Particles::defineType(std::string name, ParticleType type) {
  auto defined = std::make_shared<DefinedParticleType>();
  // Loaded before the type is moved from, because the move may empty the image path.
  defined->picture = images().load(type.image);
  defined->properties = std::move(type);
  for (auto& [known, t] : types_) {
    if (known == name) {
      // Only the table's pointer changes; attachments share ownership of the old definition, which
      // lives as long as they use it.
      t = std::move(defined);
      return;
    }
  }
  types_.emplace_back(std::move(name), std::move(defined));
}

ParticleEmitter& Particles::createEmitter(std::string name, double x, double y, double rotation, bool showMarker,
                                          bool loops) {
  auto made = std::make_unique<ParticleEmitter>(name, x, y, rotation, showMarker, loops, home_, holding_);
  for (auto& e : emitters_) {
    if (e->name() == name) {
      // The old emitter dies here with its particles and display object, so pointers to it are no
      // longer valid. The new one takes over its slot and thus its turn in the update order.
      e = std::move(made);
      return *e;
    }
  }
  emitters_.push_back(std::move(made));
  return *emitters_.back();
}

bool Particles::attach(std::string_view emitterName, std::string_view typeName, double rate, double durationMs,
                       double delayMs) {
  ParticleEmitter* e = find(emitterName, "attach");
  if (!e) return false;
  for (const auto& [known, t] : types_) {
    if (known == typeName) {
      e->attach(t, rate, durationMs, delayMs);
      return true;
    }
  }
  console("Particles: no particle type named " + std::string(typeName));
  return false;
}

DisplayObject* Particles::displayObject(std::string_view name) {
  ParticleEmitter* e = find(name, "display");
  return e ? &e->displayObject() : nullptr;
}

bool Particles::start(std::string_view name) {
  ParticleEmitter* e = find(name, "start");
  if (e) e->start();
  return e != nullptr;
}

bool Particles::stop(std::string_view name) {
  ParticleEmitter* e = find(name, "stop");
  if (e) e->stop();
  return e != nullptr;
}

void Particles::clearAll() {
  for (auto& e : emitters_) e->clear();
}

void Particles::update(double elapsedMs) {
  // A negative step counts as 0, so the clock never runs backwards.
  elapsedMs = std::max(0.0, elapsedMs);
  nowMs_ += elapsedMs;
  for (auto& e : emitters_) e->update(nowMs_, elapsedMs, runtime_.random());
}

void Particles::setAutoUpdate(bool on) {
  // Switching on twice must not connect again or reset the time of the last frame.
  if (on == autoUpdates()) return;
  if (!on) {
    frame_.disconnect();
    return;
  }
  // The first frame after switching on moves the clock by one frame.
  lastFrameMs_ = runtime_.now() - FrameClock::kFrameMs;
  frame_ = runtime_.enterFrame.connect([this](const FrameEvent& frame) {
    update(frame.time - lastFrameMs_);
    lastFrameMs_ = frame.time;
    return false;
  });
}

ParticleEmitter* Particles::emitter(std::string_view name) {
  for (auto& e : emitters_)
    if (e->name() == name) return e.get();
  return nullptr;
}

const ParticleEmitter* Particles::emitter(std::string_view name) const {
  for (const auto& e : emitters_)
    if (e->name() == name) return e.get();
  return nullptr;
}

ParticleEmitter* Particles::find(std::string_view name, std::string_view asked) {
  ParticleEmitter* e = emitter(name);
  if (!e) console("Particles: no emitter named " + std::string(name) + " to " + std::string(asked));
  return e;
}

}  // namespace platform
