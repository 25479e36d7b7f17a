// spiral_exit: a character that touches the exit spiral leaves play and is drawn into it over
// one second. The last one to go solves the level: play stops at that moment, so the time of
// a solved level is the count when the last character touched the spiral, and the level ends
// when he has vanished. A character that goes first sets off the spiral's own button actions.
#pragma once
#include "app/game_context.h"
#include "game/who.h"

// Routes the contacts of both characters with the spiral (while they are in play).
void registerSpiralCollisions(GameContext& game);
void cancelSpiralCollision(GameContext& game, Who who);

void characterSpiralCollision(GameContext& game, Who who);
inline void heroSpiralCollision(GameContext& game) { characterSpiralCollision(game, Who::hero); }
inline void brotherSpiralCollision(GameContext& game) { characterSpiralCollision(game, Who::brother); }

void lastBrotherGoneFromLevel(GameContext& game);
void brothersAreSpiritedAway(GameContext& game);
// The first of two characters has vanished in the spiral.
void characterWasSpiritedAway(GameContext& game, Who who);
