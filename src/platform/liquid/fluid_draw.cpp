/*
 * Keeps one image handle per particle, with handle i showing particle i. The constructor and the
 * world's settled event both lead to the same update pass, which trims the list, grows it, then
 * repairs and places each image. Group and images are held as handles and looked up again on each
 * pass, because the display tree owns them and may drop them in between.
 */
#include "platform/liquid/fluid_draw.h"

#include <utility>

#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/liquid/fluid.h"

namespace platform {

ParticleImages::ParticleImages(PhysicsWorld& world, ParticleSystemId system, Group& group, std::string imagePath,
                               double radius)
    : world_(world), system_(system), group_(group.handle()), imagePath_(std::move(imagePath)), radius_(radius) {
  listener_ = world_.settled.add([this](const StepEvent&) {
    update();
    return false;
  });
  update();
}

ParticleImages::~ParticleImages() {
  world_.settled.remove(listener_);
  for (ObjectHandle image : images_) {
    if (DisplayObject* object = resolve(image)) object->removeSelf();
  }
}

void ParticleImages::update() {
  auto* group = resolveAs<Group>(group_);
  const ParticleSystem* system = world_.particleSystem(system_);
  // A missing group or system counts as no particles, so the trimming loop takes away what is
  // left. The later use of system relies on this: its loop body runs only when both were found.
  const size_t wanted = group && system ? static_cast<size_t>(system->count()) : 0;
  while (images_.size() > wanted) {
    if (DisplayObject* object = resolve(images_.back())) object->removeSelf();
    images_.pop_back();
  }
  if (!group) return;
  while (images_.size() < wanted) {
    auto image = Image::fromFile(imagePath_, 2 * radius_, 2 * radius_);
    // The handle is taken first, as the insert moves the image away.
    images_.push_back(image->handle());
    group->insert(std::move(image));
  }
  for (size_t i = 0; i < wanted; ++i) {
    DisplayObject* object = resolve(images_[i]);
    if (!object) {  // someone removed it: make it again
      auto image = Image::fromFile(imagePath_, 2 * radius_, 2 * radius_);
      images_[i] = image->handle();
      object = &group->insert(std::move(image));
    }
    const Vec2 p = system->position(static_cast<int>(i));
    const ParticleColor c = system->color(static_cast<int>(i));
    object->setPosition(p.x, p.y);
    object->setFillColor({c.r, c.g, c.b, c.a});
  }
}

}  // namespace platform
