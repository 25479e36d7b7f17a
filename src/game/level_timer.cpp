/*
 * Counts play time with a repeating one-second timer whose handle is kept in appState; starting
 * first cancels the previous timer, so one attempt is not counted by two clocks.
 */
#include "game/level_timer.h"

#include <algorithm>

#include "app/delayed_call.h"
#include "game/game_ui.h"
#include "platform/runtime/runtime.h"

void startLevelTimer(GameContext& game) {
  cancelLevelTimer(game);
  game.appState.levelPlayingTimeSec = 0;
  game.appState.levelPlayingTimeTimer = performWithDelay(
      game, 1000, [&game](const DelayedCallArgument&) { levelTimeTick(game); }, 0.0);
}

void cancelLevelTimer(GameContext& game) {
  if (game.runtime && game.appState.levelPlayingTimeTimer)
    game.runtime->timers().cancel(game.appState.levelPlayingTimeTimer);
  game.appState.levelPlayingTimeTimer = 0;
}

void levelTimeTick(GameContext& game) {
  AppState& app = game.appState;
  if (app.gamePaused) return;
  // At the limit a tick computes 3601 and is cut back to 3600.
  app.levelPlayingTimeSec = std::min(app.levelPlayingTimeSec + 1, 3600.0);
  showLevelTime(game);
}
