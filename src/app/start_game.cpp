#include "app/start_game.h"

#include "app/device.h"
#include "app/game_context.h"
#include "platform/files.h"
#include "platform/runtime.h"

void loadGameRecords(GameContext& game, platform::Runtime& runtime, const platform::Files& files) {
  myResizeViewport(game.device);
  game.appState = AppState{};
  game.worlds = {};
  game.currentWorld = 1;
  game.gameState = GameState{};
  game.gameState.useSnapshotFilters = snapshotFiltersUsable(game.switches, game.device);
  game.levelObjects = LevelObjects{};
  game.timerStash.clear();
  game.transitionStash.clear();
  game.gtStash.clear();
  game.runtime = &runtime;
  game.settings = SettingsStore(files.documentPath(SettingsStore::kFileName));
}
