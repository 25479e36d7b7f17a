// particle_emitter: a named source of particles and the display object that shows them.
// An emitter sits where its display object is (x, y and rotation in that object's group) and
// has one or more attached particle types, each emitted at its rate (particles per second) for
// its duration after its delay, starting with the first particle at the end of the delay; a
// looping emitter begins each attachment's delay and duration again when they are over.
// Particles live in the coordinates of the emitter's group, so moving the emitter later leaves
// them where they were born; they outlive a stop and a restart. The display object draws all
// live particles of an attachment as one run of quads with the type's picture and blend mode.
// The tree owns the display object: it starts on top of the package's home group (the stage),
// and if the tree removes it the emitter keeps its place, loses its particles, and makes a new
// one on top of the home group when next asked.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/image_library.h"
#include "platform/particles/particle_pool.h"
#include "platform/particles/particle_type.h"

namespace platform {

class Group;
class ParticleLayer;
class Random;

// A type as the package keeps it: the properties and the picture they name.
struct DefinedParticleType {
  ParticleType properties;
  std::shared_ptr<Picture> picture;  // null when the image is missing: nothing is drawn
};

struct ParticleAttachment {
  std::shared_ptr<const DefinedParticleType> type;
  double rate = 0;        // particles per second
  double durationMs = 0;  // emission time
  double delayMs = 0;     // wait before the first particle
  // The particles one emission gives: those due before the duration is over.
  int emissionCount() const;

  double cycleMs = 0;  // time since the current delay began
  int emitted = 0;     // particles of the current emission so far
  bool finished = true;
  ParticlePool pool;
};

class ParticleEmitter {
 public:
  // Its display object goes on top of `home`, or of `fallback` when that is gone.
  ParticleEmitter(std::string name, double x, double y, double rotation, bool showMarker, bool loops, ObjectHandle home,
                  Group& fallback);
  ~ParticleEmitter();
  ParticleEmitter(const ParticleEmitter&) = delete;
  ParticleEmitter& operator=(const ParticleEmitter&) = delete;

  const std::string& name() const { return name_; }
  bool loops() const { return loops_; }
  bool showsMarker() const { return showMarker_; }
  // Started and still emitting (a loop emits until stopped).
  bool isRunning() const { return running_; }
  std::size_t particleCount() const;
  double x() const;
  double y() const;
  double rotation() const;
  const std::vector<ParticleAttachment>& attachments() const { return attachments_; }

  // The object to insert into a group and to move; always in some group.
  DisplayObject& displayObject();

  void attach(std::shared_ptr<const DefinedParticleType> type, double rate, double durationMs, double delayMs);
  // Begins every attachment's delay and emission again; live particles stay.
  void start();
  // No further particles; live ones live out their lives.
  void stop() { running_ = false; }
  void clear();
  // Moves the emitter's emission and its particles on to `nowMs` of the package clock.
  void update(double nowMs, double elapsedMs, Random& random);

 private:
  friend class ParticleLayer;
  void emit(ParticleAttachment& attachment, double cycleEndMs, double nowMs, Random& random);
  void spawn(ParticleAttachment& attachment, double bornMs, Random& random);
  void layerGone();
  void draw(DrawList& list, const Affine& groupToTarget, Color tint, float alpha) const;

  std::string name_;
  bool showMarker_, loops_;
  bool running_ = false;
  double nowMs_ = 0;
  ObjectHandle home_;
  Group& fallback_;
  ParticleLayer* layer_ = nullptr;
  double lastX_, lastY_, lastRotation_;  // the place kept while there is no display object
  std::vector<ParticleAttachment> attachments_;
};

// The emitter's display object. It has no size of its own and takes no touches.
class ParticleLayer : public DisplayObject {
 public:
  explicit ParticleLayer(ParticleEmitter& emitter);
  ~ParticleLayer() override;
  ParticleEmitter* emitter() const { return emitter_; }
  void draw(DrawList& list, const Affine& toTarget, float alpha) const override;

 private:
  friend class ParticleEmitter;
  ParticleEmitter* emitter_;
};

}  // namespace platform
