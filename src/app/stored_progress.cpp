/*
 * Moves progress between the settings store and the live game state. Loading passes each level and
 * world number its allowed range, while the debug seeding gathers its values in one JSON object
 * and saves them in a single call.
 */
#include "app/stored_progress.h"

#include <nlohmann/json.hpp>

#include "app/game_context.h"
#include "app/settings_keys.h"

void loadStoredProgress(GameContext& game) {
  SettingsStore& settings = game.settings;
  for (int w = 1; w <= kNumberOfWorlds; ++w) {
    World& world = game.world(w);
    world.highestLevel = settings.loadWholeNumber(highestLevelKey(w), 1, world.maxLevel);
    world.finishedInfoShown = settings.loadFlag(finishedInfoShownKey(w));
  }
  game.gameState.playingTime = settings.loadNumber("playingTime");
  game.gameState.oldPlayingTime = settings.loadNumber("oldPlayingTime");
  game.appState.timeOfFirstStart = settings.loadNumber("timeOfFirstStart");
  // This can turn sfxOn off but not on: without the flag it keeps the value it had.
  if (settings.loadFlag("soundOff")) game.appState.sfxOn = false;
}

int storedLastWorldPlayed(const GameContext& game) {
  return game.settings.loadWholeNumber("lastWorldPlayed", 1, kNumberOfWorlds);
}

void seedDebugProgress(GameContext& game) {
  nlohmann::json seeded = nlohmann::json::object();
  for (int w = 1; w <= 3; ++w) {
    game.world(w).finishedInfoShown = true;
    seeded[finishedInfoShownKey(w)] = true;
  }
  constexpr int kSeededLevelTime = 1271;
  for (int w = 1; w <= kNumberOfWorlds; ++w) {
    // Goes to the settings alone, so a World already loaded keeps its highestLevel until
    // loadStoredProgress runs again.
    seeded[highestLevelKey(w)] = kLevelsPerWorld;
    for (int level = 1; level < kLevelsPerWorld; ++level) seeded[levelTimeKey(w, level)] = kSeededLevelTime;
  }
  game.settings.saveSettings(seeded);
}
