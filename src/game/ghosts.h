// ghosts: hostile sprites whose record marks them as ghosts hunt a character. Set-up collects
// them in tag-search order; a ghost that ignores gravity floats, and one with a speed is pulled
// by a target joint whose damping falls as its speed rises (500 / speed). Every frame a ghost
// turns by its own amount and a chaser's target follows the hunted character, staying where it
// was while that character is in a portal. Touching a ghost kills, as any hostile does.
#pragma once
#include "app/game_context.h"

void prepareGhosts(GameContext& game);
// Removes the target joints of the ghosts that have one.
void releaseGhosts(GameContext& game);
// Every frame while playing.
void moveGhosts(GameContext& game);
