// collision_routing: contact events of the physics world, routed to callbacks by tag pair.
// Each event kind (begin-or-end, pre-solve, post-solve) has its own route map. A collision is
// routed only in its phases "began" and "ended". The callback sees the body carrying the route's
// first tag as spriteA, and for each side the name and number of the editor fixture whose body
// elements hold the touching element (the body's unique name and 0 when no fixture record
// covers it, as for beziers and boundary lines). One callback per event at most; bodies without a tag
// match no route. The loader implements the operations (collision_routing.cpp).
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "loader/collision_routing_map.h"
#include "platform/physics/physics_types.h"

namespace platform {
class DisplayObject;
}

struct KPCollisionEvent {
  const platform::ContactEvent* contact = nullptr;  // as the physics world delivered it
  std::string_view phase;                           // "began", "ended", or "" for pre/post events
  platform::DisplayObject* spriteA = nullptr;       // the body with the route's first tag
  platform::DisplayObject* spriteB = nullptr;
  std::string kpFixtureNameA, kpFixtureNameB;
  int kpFixtureIdA = 0, kpFixtureIdB = 0;
};

// What the callback returns is ignored.
using KPCollisionCallback = std::function<void(const KPCollisionEvent&)>;
using KPCollisionRoutes = CollisionRouteMap<KPCollisionCallback>;
