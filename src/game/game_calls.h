// game_calls: fills the slots of the screen-call table that the game answers, so that start-up
// and the menus (which may not include the game) reach it.
#pragma once
#include "app/game_context.h"

void installGameCalls(GameContext& game);
