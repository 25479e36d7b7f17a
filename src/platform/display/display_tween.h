// display_tween: binds a display object to the tween engine by handle. Tweening x, y or
// rotation goes through the object's setters, so a body attached to it moves too. Once the
// object is removed the target reports itself gone and the tween stops.
#pragma once
#include "platform/runtime/event.h"
#include "platform/runtime/tween_target.h"

namespace platform {

TweenTargetRef displayTarget(ObjectHandle object);

}  // namespace platform
