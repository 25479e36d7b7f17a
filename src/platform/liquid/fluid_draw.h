// fluid_draw: shows a particle system as one image per particle inside a group.
// The images are made from one image file at twice the given radius, tinted with their
// particle's colour, and follow the particles every frame after the world's step, paused or
// not (so that particles destroyed meanwhile disappear), and when made. The group keeps one
// image per particle as particles come and go; images are reused, so a steady liquid draws
// without allocating. Removing the group or the system stops it; it must not outlive the
// world it listens to.
#pragma once
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/runtime/event.h"

namespace platform {

class Group;

class ParticleImages {
 public:
  ParticleImages(PhysicsWorld& world, ParticleSystemId system, Group& group, std::string imagePath, double radius);
  ~ParticleImages();
  ParticleImages(const ParticleImages&) = delete;
  ParticleImages& operator=(const ParticleImages&) = delete;

  // Matches the images to the particles now.
  void update();
  int imageCount() const { return static_cast<int>(images_.size()); }

 private:
  PhysicsWorld& world_;
  ParticleSystemId system_;
  ObjectHandle group_;
  std::string imagePath_;
  double radius_;
  std::vector<ObjectHandle> images_;
  ListenerId listener_ = 0;
};

}  // namespace platform
