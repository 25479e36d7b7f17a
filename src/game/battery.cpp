#include "game/battery.h"

#include "game/game_access.h"
#include "loader/kappel_loader.h"
#include "platform/physics/physics_joints.h"

void prepareBattery(GameContext& game) {
  GameState& state = game.gameState;
  state.batteryToCollect.reset();
  const std::vector<KPSprite*> batteries = game.levelObjects.levelLoader->spritesWithTag(BATTERY);
  if (batteries.size() != 1) return;
  KPSprite& battery = *batteries.front();
  GameState::Battery steered{.sprite = battery.handle()};
  if (platform::PhysicsWorld* world = physicsOf(game)) {
    world->setGravityScale(battery.body(), 0);
    const platform::Vec2 at{static_cast<float>(battery.x()), static_cast<float>(battery.y())};
    steered.tempJoint = world->createJoint(platform::TouchJointDef{
        .body = battery.body(),
        .target = at,
        .maxForce = 10,
        .dampingRatio = 50,
    });
    world->setTouchTarget(steered.tempJoint, at);
    world->setLinearVelocity(battery.body(), {0, 0});
  }
  state.batteryToCollect = steered;
  state.batteryCounter = 0;
}

void releaseBattery(GameContext& game) {
  std::optional<GameState::Battery>& battery = game.gameState.batteryToCollect;
  if (!battery) return;
  if (platform::PhysicsWorld* world = physicsOf(game); world && !battery->tempJoint.isNull())
    world->removeJoint(battery->tempJoint);
  battery.reset();
}
