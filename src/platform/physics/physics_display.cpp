// The binding of bodies to display objects. A body made for an object puts the world's link
// on it: code that sets the object's x, y or rotation moves the body there (after the step,
// when it runs), and removing the object removes the body with its joints. Poses coming back
// from a step go through the pose sink and do not echo.
#include "platform/display/display.h"
#include "platform/physics/physics.h"

namespace platform {

class PhysicsWorld::DisplayLink : public BodyLink {
 public:
  explicit DisplayLink(PhysicsWorld& world) : world_(world) {}

  void displayPoseChanged(DisplayObject& object) override {
    BodyId body = world_.bodyOf(object.handle());
    world_.setPose(body, {{static_cast<float>(object.x()), static_cast<float>(object.y())},
                          static_cast<float>(object.rotation())});
    world_.setAwake(body, true);
  }

  void displayObjectRemoved(DisplayObject& object) override { world_.removeBody(world_.bodyOf(object.handle())); }

 private:
  PhysicsWorld& world_;
};

void PhysicsWorld::linkObject(ObjectHandle object) {
  if (!displayLink_) displayLink_.reset(new DisplayLink(*this));
  if (DisplayObject* o = platform::resolve(object)) o->setBodyLink(displayLink_.get());
}

void PhysicsWorld::unlinkObject(ObjectHandle object) {
  DisplayObject* o = platform::resolve(object);
  if (o && displayLink_ && o->bodyLink() == displayLink_.get()) o->setBodyLink(nullptr);
}

void PhysicsWorld::DisplayLinkDeleter::operator()(DisplayLink* link) const { delete link; }

}  // namespace platform
