/*
 * Turns a sprite's physical info into a body in the physics world. kp_buildBody clears what an
 * earlier build left, collects the elements of the listed fixtures into one vector, creates the
 * body from it and then applies the motion settings. The fixture records number elements by their
 * place in that vector, so its order must not change between collecting and creating.
 */
#include "loader/nodes/body.h"

#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "loader/kp_settings.h"
#include "loader/nodes/fixture.h"
#include "loader/nodes/sprite.h"
#include "platform/physics/physics.h"

namespace {

// Runs after createBody because each setter works on the id of a body that already exists; none of
// these values travel in the BodyDef.
void applyBodySettings(platform::PhysicsWorld& world, platform::BodyId body, const KPDictionary& info) {
  world.setFixedRotation(body, info.boolForKey("FixedRot"));
  world.setBullet(body, info.boolForKey("IsBullet"));
  world.setSleepingAllowed(body, info.boolForKey("CanSleep"));
  world.setLinearDamping(body, kp_toFloat(info.floatForKey("LinearDamping")));
  world.setAngularDamping(body, kp_toFloat(info.floatForKey("AngularDamping")));
  world.setAngularVelocity(body, kp_toFloat(info.floatForKey("AngularVelocity")));
  world.setGravityScale(body, kp_toFloat(info.floatForKey("GravityScale")));
  const KPPoint velocity = info.pointForKey("LinearVelocity");
  world.setLinearVelocity(body, {kp_toFloat(velocity.x), kp_toFloat(velocity.y)});
}

}  // namespace

std::optional<platform::BodyType> kp_bodyTypeOf(const KPDictionary& description) {
  // A value that is present but holds no number also becomes 0, and so a static body.
  const KPObject* held = description.objectForKey("Type");
  // A missing type reads as the whole number 0, with that read's message.
  const double type = held ? held->numberValue().value_or(0) : description.intForKey("Type");
  if (type == 3) return std::nullopt;
  if (type == 1) return platform::BodyType::kinematicBody;
  if (type == 2) return platform::BodyType::dynamicBody;
  return platform::BodyType::staticBody;
}

void kp_removeBody(KPSprite& sprite) {
  // Without a world the sprite's own id and records are still cleared, so a later build starts
  // empty.
  if (platform::PhysicsWorld* world = KPSettings::sharedInstance().physics()) world->removeBody(sprite.kpBody);
  sprite.kpBody = {};
  for (auto& fixture : sprite.kpFixtures) fixture->release();
  sprite.kpFixtures.clear();
}

void kp_buildBody(KPSprite& sprite) {
  // Both are tested because either can stand alone: a build without a world leaves records and a
  // null body, and an empty shape list leaves a body and no records.
  if (!sprite.kpFixtures.empty() || !sprite.kpBody.isNull()) kp_removeBody(sprite);
  if (!sprite.kpPhysicalInfo) return;
  const KPDictionary& info = *sprite.kpPhysicalInfo;
  const auto type = kp_bodyTypeOf(info);
  if (!type) return;
  const KPArray* shapes = info.arrayForKey("RV_ComplexShapes");
  if (!shapes) return;

  std::vector<platform::FixtureElement> elements;
  for (int i = 1; i <= shapes->count(); ++i) {
    const KPDictionary* description = shapes->dictAtIndex(i);
    if (!description) continue;
    const int before = static_cast<int>(elements.size());
    auto fixture = KPFixture::fixtureWithDictionary(*description, sprite, elements);
    // If the first fixture adds two elements, the second none and the third one, the ranges are 1
    // to 2, 3 to 2 (empty) and 3 to 3.
    fixture->firstElementIndex = before + 1;
    fixture->lastElementIndex = static_cast<int>(elements.size());
    sprite.kpFixtures.push_back(std::move(fixture));
  }

  platform::PhysicsWorld* world = KPSettings::sharedInstance().physics();
  if (!world) return;
  platform::BodyDef def;
  def.type = *type;
  def.position = {kp_toFloat(sprite.x()), kp_toFloat(sprite.y())};
  def.rotation = kp_toFloat(sprite.rotation());
  def.object = sprite.handle();
  sprite.kpBody = world->createBody(def, elements);
  applyBodySettings(*world, sprite.kpBody, info);
}
