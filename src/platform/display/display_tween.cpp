/*
 * Lets a tween read and write the numeric properties of a display object that it knows only by
 * handle. No pointer is kept between calls: each one resolves the handle afresh, so an object
 * destroyed between two tween steps is noticed rather than touched. For a handle that no longer
 * resolves, reads give 0 and writes do nothing.
 */
#include "platform/display/display_tween.h"

#include "platform/display/display.h"

namespace platform {
namespace {

class DisplayTarget final : public TweenTarget {
 public:
  explicit DisplayTarget(ObjectHandle object) : object_(object) {}
  bool isAlive() const override { return resolve(object_) != nullptr; }

  double get(TweenProperty property) const override {
    const DisplayObject* o = resolve(object_);
    if (!o) return 0;
    switch (property) {
      case TweenProperty::x:
        return o->x();
      case TweenProperty::y:
        return o->y();
      case TweenProperty::rotation:
        return o->rotation();
      case TweenProperty::alpha:
        return o->alpha();
      case TweenProperty::xScale:
        return o->xScale();
      case TweenProperty::yScale:
        return o->yScale();
      // A display object has no counterpart for this property, so it reads as 0 here and set
      // ignores it.
      case TweenProperty::value:
        return 0;
    }
    // Reached only by a property outside the cases above; without it such a value would run off
    // the end of the function.
    return 0;
  }

  void set(TweenProperty property, double v) override {
    DisplayObject* o = resolve(object_);
    if (!o) return;
    switch (property) {
      case TweenProperty::x:
        o->setX(v);
        break;
      case TweenProperty::y:
        o->setY(v);
        break;
      case TweenProperty::rotation:
        o->setRotation(v);
        break;
      case TweenProperty::alpha:
        o->setAlpha(v);
        break;
      case TweenProperty::xScale:
        o->setXScale(v);
        break;
      case TweenProperty::yScale:
        o->setYScale(v);
        break;
      case TweenProperty::value:
        break;
    }
  }

 private:
  ObjectHandle object_;
};

}  // namespace

TweenTargetRef displayTarget(ObjectHandle object) { return std::make_shared<DisplayTarget>(object); }

}  // namespace platform
