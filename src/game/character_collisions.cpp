/*
 * Connects contacts between tagged sprites to the handlers of the characters in play, and
 * disconnects them again. Both directions go through the level loader and do nothing without one.
 * The routes hold the game by reference, so it must outlive them.
 */
#include "game/character_collisions.h"

#include "game/characters.h"
#include "game/element_collisions.h"
#include "game/spiral_exit.h"
#include "loader/kappel_loader.h"

void registerCharacterCollisions(GameContext& game) {
  KappelLoader* loader = game.levelObjects.levelLoader.get();
  if (!loader) return;
  registerSpiralCollisions(game);
  startElementCollisions(game, game.gameState.heroInGame, game.gameState.brotherInGame);
  if (game.gameState.heroInGame && game.gameState.brotherInGame)
    loader->registerBeginOrEndCollisionCallbackBetweenTags(HERO, BROTHER, [&game](const KPCollisionEvent& event) {
      if (!characterIsAwake(game, Who::hero) || !characterIsAwake(game, Who::brother)) return;
      // An event without a contact is passed on as phase none, which heroBrotherCollision ignores.
      heroBrotherCollision(game, event.contact ? event.contact->phase : platform::ContactPhase::none);
    });
}

void stopAllCollisionsBetweenBrothersAndLevelElements(GameContext& game, bool hero, bool brother) {
  KappelLoader* loader = game.levelObjects.levelLoader.get();
  if (!loader) return;
  stopElementCollisions(game, hero, brother);
  // This route needs both brothers, so it ends when either one leaves.
  if (hero || brother) loader->cancelBeginOrEndCollisionCallbackBetweenTags(HERO, BROTHER);
  if (hero) cancelSpiralCollision(game, Who::hero);
  if (brother) cancelSpiralCollision(game, Who::brother);
}
