// level_frame: the running level's per-frame step. It only says the order: each step is one
// call into the file of what it moves. Steps marked "while playing" wait while the game is
// paused, while a tip is on screen (`startTimerNow` false) and once the attempt has ended.
#pragma once
#include "app/game_context.h"

void gameFrameListener(GameContext& game, double nowMs);
void addGameFrameListener(GameContext& game);
void removeGameFrameListener(GameContext& game);

// `startTimerNow` and `gameIsPlayed` and not `gamePaused`.
bool levelIsPlaying(const GameContext& game);
