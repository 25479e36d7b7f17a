#include "game/level_files.h"

#include <algorithm>

#include "app/delayed_call.h"
#include "game/game_access.h"
#include "game/game_ui.h"
#include "game/level_setup.h"
#include "game/world_backgrounds.h"

void startChosenLevel(GameContext& game) {
  game.appState.preloadParallax = false;
  loadWorldParallax(game);
}

void loadCurrentLevel(GameContext& game) {
  loadLevel(game, levelFileName(game.currentWorld, game.appState.loadedLevelNumber));
  resetLevelState(game);
  showComicBeforeUI(game);
  stopEmitter(game, "E1");
}

namespace {

// The prison menu's own hand-off: the prison is chosen, and 300 ms later the level starts.
void handOffPrison(GameContext& game, int level) {
  game.appState.loadedLevelNumber = std::clamp(level, 1, kLevelsPerWorld);
  performWithDelay(game, 300, [&game](const DelayedCallArgument&) { startChosenLevel(game); });
}

// Waits (at most `tries` tenths of a second) for the prison screen to have the input.
void handOffOnPrisonScreen(GameContext& game, int level, int tries) {
  if (game.appState.userIsViewing == "MENU_PRISON" || tries <= 0) {
    handOffPrison(game, level);
    return;
  }
  performWithDelay(
      game, 100, [&game, level, tries](const DelayedCallArgument&) { handOffOnPrisonScreen(game, level, tries - 1); });
}

void startPrisonWhenAScreenIsShown(GameContext& game, int world, int level, int tries) {
  // While start-up runs or a screen turns, no screen has the input yet: wait (at most ten
  // seconds) for one, so that the way starts from where a player would stand.
  if (!game.appState.userIsViewing && tries > 0) {
    performWithDelay(game, 100, [&game, world, level, tries](const DelayedCallArgument&) {
      startPrisonWhenAScreenIsShown(game, world, level, tries - 1);
    });
    return;
  }
  game.currentWorld = std::clamp(world, 1, kNumberOfWorlds);
  // From the main menu the way runs over the prison screen, as a player's would.
  if (game.appState.userIsViewing == "MENU_MAIN" && game.screens.showMenuChoosePrison) {
    callScreen(game.screens.hideMenuMain, true);
    callScreen(game.screens.showMenuChoosePrison, true);
    handOffOnPrisonScreen(game, level, 30);
    return;
  }
  handOffPrison(game, level);
}

}  // namespace

void startPrison(GameContext& game, int world, int level) { startPrisonWhenAScreenIsShown(game, world, level, 100); }
