// world_time: a world's time is the sum of the best times of its levels, counted only once the
// world's last level is open and has a time of its own. A skipped level counts with the time
// the skip stores for it.
#pragma once

struct GameContext;

// Seconds; 0 while the world has no complete time.
double computeWorldTimeNeeded(const GameContext& game, int world);
