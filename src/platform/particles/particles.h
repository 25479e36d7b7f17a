// particles: the particle-effect package: named particle types and named emitters.
// The game defines its types and emitters once, attaches types to emitters, puts an emitter's
// display object (made on top of the stage) into any group, and starts and stops emitters by name. The package keeps
// one clock of its own that moves only when it is updated: by hand (`update`) or, once switched on, on every frame of
// the platform clock, so every run replays exactly. All randomness comes from the runtime's generator. Unknown names
// give one console line and change nothing.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/group.h"
#include "platform/particles/particle_emitter.h"
#include "platform/particles/particle_type.h"
#include "platform/runtime/connection.h"

namespace platform {

class Runtime;

class Particles {
 public:
  // New emitters' display objects go on top of `home` (the stage); without one they wait in a
  // group of the package's own that is never drawn, until the game inserts them somewhere.
  explicit Particles(Runtime& runtime, Group* home = nullptr);
  ~Particles();
  Particles(const Particles&) = delete;
  Particles& operator=(const Particles&) = delete;

  // Defines (or redefines) a type; its picture is loaded now. Emitters keep the type they got.
  void defineType(std::string name, ParticleType type);
  // Makes a named emitter at a place of its group; a second emitter of the same name replaces it.
  ParticleEmitter& createEmitter(std::string name, double x, double y, double rotation, bool showMarker, bool loops);
  bool attach(std::string_view emitter, std::string_view type, double rate, double durationMs, double delayMs);

  // The emitter's display object (to insert into a group and to move), or null for no such emitter.
  DisplayObject* displayObject(std::string_view emitter);
  bool start(std::string_view emitter);
  bool stop(std::string_view emitter);
  // Removes every live particle of every emitter; emitters go on emitting.
  void clearAll();

  // Moves every emitter on by `elapsedMs` of the package clock.
  void update(double elapsedMs);
  // Switches the per-frame update on the platform clock on or off.
  void setAutoUpdate(bool on);
  bool autoUpdates() const { return frame_.connected(); }

  ParticleEmitter* emitter(std::string_view name);
  const ParticleEmitter* emitter(std::string_view name) const;
  // In the order they were created.
  const std::vector<std::unique_ptr<ParticleEmitter>>& emitters() const { return emitters_; }
  double timeMs() const { return nowMs_; }

 private:
  ParticleEmitter* find(std::string_view name, std::string_view asked);

  Runtime& runtime_;
  Group holding_;  // the home of display objects while there is no other; never drawn
  ObjectHandle home_;
  std::vector<std::pair<std::string, std::shared_ptr<const DefinedParticleType>>> types_;
  std::vector<std::unique_ptr<ParticleEmitter>> emitters_;
  double nowMs_ = 0;
  double lastFrameMs_ = 0;
  Connection frame_;
};

}  // namespace platform
