// character_collisions: the contact routes of the characters in play, registered when play
// starts and cancelled at every end of an attempt. Handlers only record what touched and
// schedule the change; they never move a body themselves.
#pragma once
#include "app/game_context.h"

void registerCharacterCollisions(GameContext& game);
// Cancels the routes of the hero, the brother, or both.
void stopAllCollisionsBetweenBrothersAndLevelElements(GameContext& game, bool hero, bool brother);
