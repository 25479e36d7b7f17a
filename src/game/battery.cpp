/*
 * Keeps a level's battery floating near the brothers and opens its doors once it is touched.
 * prepareBattery records the sprite and its joint in the game state, steerBattery moves the
 * joint's target rather than the body, and releaseBattery takes the joint away again. The side to
 * pull towards is worked out in batteryTarget from positions alone, so it can be reasoned about
 * without a physics world.
 */
#include "game/battery.h"

#include <cmath>
#include <numbers>

#include "game/characters.h"
#include "game/element_support.h"
#include "game/game_access.h"
#include "game/trap_buttons.h"
#include "loader/kappel_loader.h"
#include "platform/physics/physics_joints.h"
#include "platform/runtime/console.h"

void prepareBattery(GameContext& game) {
  GameState& state = game.gameState;
  state.batteryToCollect.reset();
  const std::vector<KPSprite*> batteries = game.levelObjects.levelLoader->spritesWithTag(BATTERY);
  // With no battery, or with several, batteryToCollect stays empty and the steering and release
  // steps do nothing.
  if (batteries.size() != 1) return;
  KPSprite& battery = *batteries.front();
  GameState::Battery steered{.sprite = battery.handle()};
  // Without a physics world the battery is still recorded; it then rocks but is not pulled.
  if (platform::PhysicsWorld* world = physicsOf(game)) {
    world->setGravityScale(battery.body(), 0);
    const platform::Vec2 at{static_cast<float>(battery.x()), static_cast<float>(battery.y())};
    steered.tempJoint = world->createJoint(platform::TouchJointDef{
        .body = battery.body(),
        .target = at,
        .maxForce = 10,
        .dampingRatio = 50,
    });
    // The target is the battery's own place, so the joint has nothing to pull towards until
    // steerBattery moves it.
    world->setTouchTarget(steered.tempJoint, at);
    world->setLinearVelocity(battery.body(), {0, 0});
  }
  state.batteryToCollect = steered;
  state.batteryCounter = 0;
}

void releaseBattery(GameContext& game) {
  std::optional<GameState::Battery>& battery = game.gameState.batteryToCollect;
  if (!battery) return;
  // The joint goes first, since the reset below drops the id needed to remove it.
  if (platform::PhysicsWorld* world = physicsOf(game); world && !battery->tempJoint.isNull())
    world->removeJoint(battery->tempJoint);
  battery.reset();
}

namespace {

constexpr int kRockFrames = 90;
constexpr double kRockDegrees = 2, kTargetDistance = 250;

double bearing(platform::Vec2 from, platform::Vec2 to) {
  // atan2 gives -180 to 180, so the sum lies between -90 and 270 and the wrap brings it to 0 up to
  // 360. The added 90 matters to batteryTarget: read as a plain angle, the result is at right
  // angles to the line from one point to the other.
  double b = 90 + std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi;
  return b < 0 ? b + 360 : b;
}

}  // namespace

platform::Vec2 batteryTarget(platform::Vec2 hero, platform::Vec2 brother, platform::Vec2 battery) {
  const double beta = bearing(hero, battery);
  double gamma = bearing(hero, brother);
  // Delta tells the battery's side of the line. Hero (0, 0), brother (100, 0), battery (50, 50):
  // beta 135, gamma 90, delta 45, so gamma stays and the target is (50, 250). With the battery at
  // (50, -50), beta is 45 and delta -45, gamma turns to 270 and the target is (50, -250). Bearings
  // that straddle 0 are why -180 and 180 are tested: 10 minus 300 is -290, which counts as 70.
  double delta = beta - gamma;
  if (delta < -180) delta += 360;
  if (delta <= 0 || delta > 180) {
    gamma += 180;
    if (gamma >= 360) gamma -= 360;
  }
  const double g = gamma * std::numbers::pi / 180;
  return {static_cast<float>((hero.x + brother.x) / 2 + kTargetDistance * std::cos(g)),
          static_cast<float>((hero.y + brother.y) / 2 + kTargetDistance * std::sin(g))};
}

void steerBattery(GameContext& game) {
  GameState& state = game.gameState;
  KPSprite* battery = state.batteryToCollect ? spriteOf(state.batteryToCollect->sprite) : nullptr;
  if (!battery || !battery->isVisible() || !state.heroInGame || !characterIsAwake(game, Who::hero)) return;
  ++state.batteryCounter;
  // Counts 1 to 89 turn forward, 90 to 179 back, 180 to 269 forward again.
  const bool forth = (state.batteryCounter / kRockFrames) % 2 == 0;
  battery->setRotation(battery->rotation() + (forth ? kRockDegrees : -kRockDegrees));
  KPSprite* hero = characterSprite(game, Who::hero);
  KPSprite* brother = characterSprite(game, Who::brother);
  platform::PhysicsWorld* world = physicsOf(game);
  // The rocking above needs just the hero; the pull needs both brothers and a joint.
  if (!state.brotherInGame || !hero || !brother || !world || state.batteryToCollect->tempJoint.isNull()) return;
  const auto at = [](const KPSprite& s) {
    return platform::Vec2{static_cast<float>(s.x()), static_cast<float>(s.y())};
  };
  world->setTouchTarget(state.batteryToCollect->tempJoint, batteryTarget(at(*hero), at(*brother), at(*battery)));
}

void heroOrBrotherBatteryCollision(GameContext& game, const KPCollisionEvent& event) {
  if (!eitherCharacterAwake(game) || !contactBegan(event) || !event.spriteB) return;
  hideAndDeactivateLater(game, event.spriteB->handle());
  if (game.levelObjects.batteryDoorTable.empty()) {
    platform::console(
        "Error: No elements are connected to the BATTERY, nothing is moved after the BATTERY is collected!");
    return;
  }
  int counter = 1;
  for (platform::ObjectHandle door : game.levelObjects.batteryDoorTable) {
    KPSprite* sprite = spriteOf(door);
    if (!sprite) continue;
    sprite->startPathMovement();
    counter = showRingEffect(game, counter, sprite->uniqueName(), sprite->x(), sprite->y());
  }
}
