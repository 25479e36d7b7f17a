/*
 * Gives the element rules delayed steps tied to one attempt, and lookups from names and characters
 * to sprites. The life of an attempt is a shared token in levelObjects: waiting steps hold it
 * weakly, so dropping the token makes them do nothing without having to cancel their timers.
 */
#include "game/element_support.h"

#include <memory>

#include "app/delayed_call.h"
#include "game/game_access.h"

void afterInAttempt(GameContext& game, double delayMs, std::function<void()> step) {
  std::shared_ptr<const bool>& alive = game.levelObjects.attemptAlive;
  // The token is made on first use, and later steps of the attempt share it.
  if (!alive) alive = std::make_shared<const bool>(true);
  performWithDelay(game, delayMs,
                   [attempt = std::weak_ptr<const bool>(alive), step = std::move(step)](const DelayedCallArgument&) {
                     if (!attempt.expired()) step();
                   });
}

void hideAndDeactivateLater(GameContext& game, platform::ObjectHandle element) {
  platform::DisplayObject* object = objectOf(element);
  if (!object) return;
  object->setVisible(false);
  afterInAttempt(game, 10, [&game, element] {
    // Only the handle is kept across the 10 ms, because the sprite, its body or the world may be
    // gone by then.
    KPSprite* sprite = spriteOf(element);
    platform::PhysicsWorld* world = physicsOf(game);
    if (sprite && world && !sprite->body().isNull()) world->setActive(sprite->body(), false);
  });
}

KPSprite* levelSprite(GameContext& game, std::string_view uniqueName) {
  KappelLoader* loader = game.levelObjects.levelLoader.get();
  return loader && !uniqueName.empty() ? loader->spriteWithUniqueName(uniqueName) : nullptr;
}

KPSprite* characterSprite(GameContext& game, Who who) {
  const Character c = character(game, who);
  return c.body ? spriteOf(c.body->sprite) : nullptr;
}

int kappelTag(Who who) { return who == Who::hero ? HERO : BROTHER; }

bool contactBegan(const KPCollisionEvent& event) { return event.phase == "began"; }
