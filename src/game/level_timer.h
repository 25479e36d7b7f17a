// level_timer: the time of an attempt is the number of unpaused one-second ticks since play
// started, at most one hour.
#pragma once
#include "app/game_context.h"

void startLevelTimer(GameContext& game);
void cancelLevelTimer(GameContext& game);
void levelTimeTick(GameContext& game);
