// start_game: the game's load time, before the start-up steps take over.
// The records are made fresh, the device checks run, delayed calls are bound to the
// runtime, the physics world is started paused, the settings file is read from the documents
// folder (its saves from then on written between frames), the menus' bottom group gets its grey
// background, and start-up step A runs.
#pragma once

struct GameContext;

namespace platform {
class Files;
class Runtime;
struct Engine;
}  // namespace platform

void startGame(GameContext& game, platform::Engine& engine);
// Writes a queued settings save, lets go of the records' loaders, then of the engine, before
// the engine is torn down.
void stopGame(GameContext& game);

// The part without display or physics (tests and tools that need only the records).
void loadGameRecords(GameContext& game, platform::Runtime& runtime, const platform::Files& files);
