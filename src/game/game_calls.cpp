/*
 * Each slot's lambda keeps a reference to game, which must therefore outlive the table's use.
 */
#include "game/game_calls.h"

#include "game/game_ui.h"
#include "game/level_files.h"

void installGameCalls(GameContext& game) {
  game.screens.createGameUI = [&game] { createGameUI(game); };
  game.screens.startChosenLevel = [&game] { startChosenLevel(game); };
  game.screens.pauseGame = [&game] { pauseGame(game); };
}
