// settings_keys: the names of the per-world and per-level keys of the settings file.
// W is a world number 1 … 4, L a level number 1 … 25, both without leading zero; the two
// world keys with "world0" carry the leading zero.
#pragma once
#include <string>

inline std::string highestLevelKey(int world) { return "world0" + std::to_string(world) + "HighestLevel"; }
inline std::string finishedInfoShownKey(int world) { return "world0" + std::to_string(world) + "FinishedInfoShown"; }
inline std::string levelTimeKey(int world, int level) {
  return "leveltime_" + std::to_string(world) + "_" + std::to_string(level);
}
inline std::string worldTimeKey(int world) { return "worldtime_" + std::to_string(world); }
inline std::string skipWorldKey(int world) { return "skip_world_" + std::to_string(world); }
