/*
 * Adds up the saved times of a world's levels, and gives 0 while highestLevel differs from
 * maxLevel or the last level's time reads -1.
 */
#include "menus/world_time.h"

#include "app/game_context.h"
#include "app/settings_keys.h"

double computeWorldTimeNeeded(const GameContext& game, int world) {
  const World& record = game.worlds.at(static_cast<std::size_t>(world - 1));
  if (record.highestLevel != record.maxLevel) return 0;
  if (game.settings.loadNumber(levelTimeKey(world, record.maxLevel)) == -1) return 0;
  double sum = 0;
  for (int level = 1; level <= record.maxLevel; ++level) sum += game.settings.loadNumber(levelTimeKey(world, level));
  return sum;
}
