// stored_progress: the records' values that live in the settings file, read at start-up.
// World and level numbers are kept within their ranges whatever the file holds.
#pragma once

struct GameContext;

// Each world's highest level and finished flag, the playing times, the time of the first
// start; "soundOff" turns sfxOn off.
void loadStoredProgress(GameContext& game);

// The world chosen last, 1 … 4.
int storedLastWorldPlayed(const GameContext& game);

// Debug builds: worlds 1 to 3 finished, every world open to level 25 and levels 1 … 24 of
// every world timed 1271 s, so that world times appear once level 25 is solved.
void seedDebugProgress(GameContext& game);
