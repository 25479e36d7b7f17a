/*
 * Splits a barrier's end between a contact handler and a per-frame step. The handler stores the
 * touched sprite in the slot of the character who touched it and starts its animation;
 * dissolveBarriers then looks at both slots each frame, holds the character while the animation
 * runs and takes the barrier out of play at the last frame.
 */
#include "game/barriers.h"

#include "game/characters.h"
#include "game/element_support.h"
#include "game/game_access.h"

namespace {

platform::ObjectHandle& barrierOf(GameContext& game, Who who) {
  return who == Who::hero ? game.gameState.barrierThatIsRemovedByHero : game.gameState.barrierThatIsRemovedByBrother;
}

}  // namespace

void characterBarrierCollision(GameContext& game, Who who, const KPCollisionEvent& event) {
  if (!characterIsAwake(game, who) || !contactBegan(event)) return;
  auto* barrier = dynamic_cast<KPSprite*>(event.spriteB);
  if (!barrier) return;
  barrierOf(game, who) = barrier->handle();
  barrier->playAnimation();
}

void dissolveBarriers(GameContext& game) {
  platform::PhysicsWorld* world = physicsOf(game);
  for (Who who : kBothCharacters) {
    platform::ObjectHandle& handle = barrierOf(game, who);
    KPSprite* barrier = spriteOf(handle);
    KPSprite* body = characterSprite(game, who);
    if (!barrier || !body) continue;
    if (world) world->setLinearVelocity(body->body(), {0, 0});
    body->setRotation(body->rotation() + 3);
    if (!barrier->isAnimationAtLastFrame()) continue;
    barrier->setVisible(false);
    if (world && !barrier->body().isNull()) world->setActive(barrier->body(), false);
    // Emptying the slot frees the character; while it stays filled he is stopped and turned every
    // frame.
    handle = {};
  }
}
