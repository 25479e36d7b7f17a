// The loader's contact routing: listening to the world's three contact signals and handing
// each event to at most one callback of the matching route map.
#include "loader/collision_routing.h"

#include "loader/kappel_loader.h"
#include "loader/kp_settings.h"
#include "loader/nodes/fixture.h"
#include "loader/nodes/sprite.h"
#include "platform/display/display.h"
#include "platform/physics/physics.h"
#include "platform/runtime/console.h"

// One participant of a contact, resolved afresh for each event. At most one of node and line is
// set; an object that is neither leaves both null and matches no route.
struct KappelLoader::ContactSide {
  platform::DisplayObject* object = nullptr;
  const KPTaggedNode* node = nullptr;  // a sprite or a bezier
  const BoundaryLine* line = nullptr;

  // Has to be asked before tag(), which returns 0 for an untagged object as well as for a node
  // whose kpTag is 0; tag() alone would let plain objects take routes registered for tag 0.
  bool tagged() const { return node || line; }
  int tag() const { return node ? node->kpTag : line ? line->tag : 0; }

  // The editor fixture whose body elements hold the element; the body's own name and 0 when
  // no record covers it (beziers and boundary lines have none).
  void fixtureOf(int element, std::string& name, int& id) const {
    const auto* sprite = dynamic_cast<const KPSprite*>(node);
    const KPFixture* fixture = sprite ? kp_fixtureForElement(sprite->kpFixtures, element) : nullptr;
    name = fixture ? fixture->kpFixtureName : node ? node->kpUniqueName : line ? line->uniqueName : std::string();
    id = fixture ? fixture->kpFixtureID : 0;
  }
};

// A handle that no longer resolves gives an empty side, which routeContact rejects. Boundary lines
// are searched only for objects that are not a KPTaggedNode.
KappelLoader::ContactSide KappelLoader::contactSide(platform::ObjectHandle handle) const {
  ContactSide side;
  side.object = platform::resolve(handle);
  if (!side.object) return side;
  side.node = dynamic_cast<const KPTaggedNode*>(side.object);
  if (!side.node) side.line = boundaryLine(*side.object);
  return side;
}

// Returns true only when a callback ran. Suppose a route (9, 1) exists and the event brings tag 1
// as object1 and tag 9 as object2: find(1, 9) misses (1, 9), hits (9, 1) and reports swapped, so a
// becomes object2 and spriteA is the body with tag 9. If both orders are registered, only (1, 9)
// is called.
bool KappelLoader::routeContact(const KPCollisionRoutes& routes, const platform::ContactEvent& contact,
                                std::string_view phase) const {
  if (routes.empty()) return false;
  const ContactSide one = contactSide(contact.object1);
  const ContactSide two = contactSide(contact.object2);
  if (!one.tagged() || !two.tagged()) return false;
  const auto match = routes.find(one.tag(), two.tag());
  if (!match.callback) return false;
  const ContactSide& a = match.swapped ? two : one;
  const ContactSide& b = match.swapped ? one : two;
  KPCollisionEvent event;
  event.contact = &contact;
  event.phase = phase;
  event.spriteA = a.object;
  event.spriteB = b.object;
  // The elements swap along with the sides: in a swapped match a is object2, so its fixture must
  // be looked up with element2.
  a.fixtureOf(match.swapped ? contact.element2 : contact.element1, event.kpFixtureNameA, event.kpFixtureIdA);
  b.fixtureOf(match.swapped ? contact.element1 : contact.element2, event.kpFixtureNameB, event.kpFixtureIdB);
  const KPCollisionCallback callback = *match.callback;  // the callback may cancel its own route
  callback(event);
  return true;
}

// Does nothing without a physics world or while the first connection is live, so a repeated call
// does not route each event twice. The listeners capture this, so they must be disconnected before
// the loader goes; the destructor does that.
void KappelLoader::useKappelCollisionHandling() {
  platform::PhysicsWorld* world = KPSettings::sharedInstance().physics();
  if (!world || collisionListeners_[0]) return;
  collisionListeners_[0] = world->collision.connect([this](const platform::ContactEvent& contact) {
    if (contact.phase == platform::ContactPhase::began || contact.phase == platform::ContactPhase::ended)
      routeContact(beginOrEndCollisionMap, contact, platform::contactPhaseName(contact.phase));
    return false;
  });
  collisionListeners_[1] = world->preCollision.connect([this](const platform::ContactEvent& contact) {
    routeContact(preCollisionMap, contact, {});
    return false;
  });
  collisionListeners_[2] = world->postCollision.connect([this](const platform::ContactEvent& contact) {
    routeContact(postCollisionMap, contact, {});
    return false;
  });
}

// Drops the routes as well as the listeners: after a new useKappelCollisionHandling the callbacks
// must be registered again.
void KappelLoader::removeKappelCollisionHandling() {
  beginOrEndCollisionMap.clear();
  preCollisionMap.clear();
  postCollisionMap.clear();
  for (platform::Connection& listener : collisionListeners_) listener.disconnect();
}

// Replaces a callback already set for this ordered pair. Registering alone delivers nothing until
// useKappelCollisionHandling has connected the listeners.
void KappelLoader::registerBeginOrEndCollisionCallbackBetweenTags(int tagA, int tagB, KPCollisionCallback callback) {
  beginOrEndCollisionMap.set(tagA, tagB, std::move(callback));
}

// Removes this order only: after cancelling (1, 9), a route (9, 1) still catches contacts between
// the two tags.
void KappelLoader::cancelBeginOrEndCollisionCallbackBetweenTags(int tagA, int tagB) {
  beginOrEndCollisionMap.cancel(tagA, tagB);
}

void KappelLoader::registerPreCollisionCallbackBetweenTags(int tagA, int tagB, KPCollisionCallback callback) {
  preCollisionMap.set(tagA, tagB, std::move(callback));
}

void KappelLoader::cancelPreCollisionCallbackBetweenTags(int tagA, int tagB) { preCollisionMap.cancel(tagA, tagB); }

void KappelLoader::registerPostCollisionCallbackBetweenTags(int tagA, int tagB, KPCollisionCallback callback) {
  postCollisionMap.set(tagA, tagB, std::move(callback));
}

void KappelLoader::cancelPostCollisionCallbackBetweenTags(int tagA, int tagB) { postCollisionMap.cancel(tagA, tagB); }

void KappelLoader::registerPreColisionCallbackBetweenTags(int tagA, int tagB, KPCollisionCallback callback) {
  registerPreCollisionCallbackBetweenTags(tagA, tagB, std::move(callback));
  platform::console(
      "registerPreColisionCallbackBetweenTags is DEPRECATED. Please use registerPreCollisionCallbackBetweenTags "
      "instead");
}

void KappelLoader::registerPostColisionCallbackBetweenTags(int tagA, int tagB, KPCollisionCallback callback) {
  registerPostCollisionCallbackBetweenTags(tagA, tagB, std::move(callback));
  platform::console(
      "registerPostColisionCallbackBetweenTags is DEPRECATED. Please use registerPostCollisionCallbackBetweenTags "
      "instead");
}
