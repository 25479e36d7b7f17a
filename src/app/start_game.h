// start_game: the game's load time, before the start-up steps take over.
// The records are made fresh, the device checks run, delayed calls are bound to the
// runtime and the settings file is read from the documents folder.
#pragma once

struct GameContext;

namespace platform {
class Files;
class Runtime;
}  // namespace platform

void loadGameRecords(GameContext& game, platform::Runtime& runtime, const platform::Files& files);
