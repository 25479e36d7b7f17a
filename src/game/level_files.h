// level_files: the road from a chosen prison to its first frame (the documents' names are
// world_backgrounds'): startChosenLevel enters the world (loading its background first when another
// world was current) and, 1.5 s after the world's music set in, loadCurrentLevel builds the level.
#pragma once
#include <string>

#include "app/game_context.h"
#include "game/world_backgrounds.h"

void startChosenLevel(GameContext& game);
void loadCurrentLevel(GameContext& game);

// The prison menu's hand-off, also used by `--start W L` and the harness: `currentWorld` and
// `loadedLevelNumber` are set and startChosenLevel follows 300 ms later. Asked for while
// start-up still runs, it waits until a screen has the input; from the main menu it turns to
// the prison screen first.
void startPrison(GameContext& game, int world, int level);
