/*
 * Runs one frame of the level through a fixed list of steps and keeps the clock that times them.
 * loadLevel registers the listener, stopPlay takes it off when play ends, and unloadLevel asks for
 * the same again. The steps outside the playing tests also run while the game is paused or a tip
 * is up.
 */
#include "game/level_frame.h"

#include <cmath>

#include "game/barriers.h"
#include "game/battery.h"
#include "game/characters.h"
#include "game/force_fields.h"
#include "game/game_access.h"
#include "game/ghosts.h"
#include "game/lasers.h"
#include "game/liquid.h"
#include "game/portals.h"
#include "game/rotation.h"
#include "game/white_barrel.h"

namespace {

// Whole milliseconds since the previous frame (0 on the first); a paused frame counts none.
double frameClock(GameContext& game, double nowMs) {
  std::optional<double>& oldTime = game.gameState.oldTime;
  if (game.appState.gamePaused) oldTime = nowMs;
  // A gap of 16.7 ms counts as 17. The clock is read in each frame, even when nothing uses the
  // result, so the time under a tip is dropped instead of reaching the lasers in one lump.
  const double elapsed = oldTime ? std::round(nowMs - *oldTime) : 0;
  oldTime = nowMs;
  return elapsed;
}

void turnSpiral(GameContext& game) {
  platform::DisplayObject* spiral = objectOf(game.levelObjects.mySpiralSprite);
  if (!spiral) return;
  spiral->setRotation(spiral->rotation() + 12);
  if (platform::DisplayObject* white = objectOf(game.levelObjects.mySpiralSpriteWhite))
    white->setRotation(spiral->rotation());
}

}  // namespace

bool levelIsPlaying(const GameContext& game) {
  const AppState& a = game.appState;
  return a.startTimerNow && a.gameIsPlayed && !a.gamePaused;
}

void gameFrameListener(GameContext& game, double nowMs) {
  const double elapsedMs = frameClock(game, nowMs);  // 1
  turnSpiral(game);                                  // 2
  holdCharactersAtStart(game);                       // 3
  // Read once, so that the steps of one frame agree even if one of them ends the attempt.
  const bool playing = levelIsPlaying(game);
  if (playing) {  // 4
    runLaserCycles(game, elapsedMs);
    moveGhosts(game);
    steerBattery(game);
  }
  holdStilledCharacters(game);  // 5
  if (playing) {                // 6
    dissolveBarriers(game);
    pushCharactersInForceFields(game);
    runPortalTransits(game);
  }
  keepEyesUprightAndSparksOnCharacters(game);  // 7
  if (playing) countDownChargedPair(game);     // 8
  if (playing) autoRotateLevel(game);          // 9
  redrawLevelLiquid(game);                     // 10
  killInDeadlyLiquid(game);
  swallowDeadlyLiquid(game);  // 11
}

void addGameFrameListener(GameContext& game) {
  // A stored id means the listener is already on; a second one would run each step twice a frame.
  if (!game.runtime || game.gameState.gameFrameListener) return;
  game.gameState.gameFrameListener = game.runtime->enterFrame.add([&game](const platform::FrameEvent& frame) {
    gameFrameListener(game, frame.time);
    return false;
  });
}

void removeGameFrameListener(GameContext& game) {
  if (game.runtime && game.gameState.gameFrameListener)
    game.runtime->enterFrame.remove(game.gameState.gameFrameListener);
  game.gameState.gameFrameListener = 0;
}
