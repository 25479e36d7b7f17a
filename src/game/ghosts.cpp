/*
 * Collects a level's ghosts into ghostTable and ties those with a speed to a touch joint, whose
 * target is then moved frame by frame so that the physics world does the pulling. moveGhosts reads
 * speed, turn and prey from the sprite's own record; the table holds the sprite's handle and the
 * joint. unloadLevel calls releaseGhosts before it releases the loader.
 */
#include "game/ghosts.h"

#include "game/element_support.h"
#include "game/game_access.h"
#include "loader/kappel_loader.h"
#include "platform/physics/physics_joints.h"

void prepareGhosts(GameContext& game) {
  LevelObjects& level = game.levelObjects;
  platform::PhysicsWorld* world = physicsOf(game);
  for (KPSprite* hostile : level.levelLoader->spritesWithTag(HOSTILE)) {
    const auto* record = dynamic_cast<const KPMassiveGhost*>(hostile->userInfo());
    if (!record || !record->isGhost) continue;
    LevelGhost ghost{.sprite = hostile->handle()};
    if (world) {
      if (record->gravityOff) world->setGravityScale(hostile->body(), 0);
      // The target starts at the ghost's own position, so the joint pulls nowhere until moveGhosts
      // sets another. A speed of 250 gives a damping ratio of 500 / 250 = 2, and the test for a
      // positive speed keeps the division from zero.
      if (record->ghostSpeed > 0) {
        const platform::Vec2 at{static_cast<float>(hostile->x()), static_cast<float>(hostile->y())};
        ghost.tempJoint = world->createJoint(platform::TouchJointDef{
            .body = hostile->body(),
            .target = at,
            .maxForce = 100,
            .dampingRatio = static_cast<float>(500 / record->ghostSpeed),
        });
      }
    }
    level.ghostTable.push_back(ghost);
  }
}

void releaseGhosts(GameContext& game) {
  platform::PhysicsWorld* world = physicsOf(game);
  for (LevelGhost& ghost : game.levelObjects.ghostTable) {
    if (world && !ghost.tempJoint.isNull()) world->removeJoint(ghost.tempJoint);
    ghost.tempJoint = {};
  }
}

void moveGhosts(GameContext& game) {
  platform::PhysicsWorld* world = physicsOf(game);
  for (const LevelGhost& ghost : game.levelObjects.ghostTable) {
    KPSprite* sprite = spriteOf(ghost.sprite);
    const auto* record = sprite ? dynamic_cast<const KPMassiveGhost*>(sprite->userInfo()) : nullptr;
    if (!record) continue;
    sprite->setRotation(sprite->rotation() + record->doRotation);
    if (record->ghostSpeed <= 0 || ghost.tempJoint.isNull() || !world) continue;
    const Who hunted = record->huntBrother ? Who::brother : Who::hero;
    KPSprite* target = characterSprite(game, hunted);
    if (!target || character(game, hunted).inPortalTransit) continue;
    world->setTouchTarget(ghost.tempJoint, {static_cast<float>(target->x()), static_cast<float>(target->y())});
  }
}
