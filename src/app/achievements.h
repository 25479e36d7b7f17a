// achievements: the one hook through which the game reports an earned achievement. It tells
// the console and remembers the name in the settings, so each achievement is reported once
// per player, however often it is earned again.
#pragma once
#include <string>
#include <string_view>

class SettingsStore;

inline std::string achievementKey(std::string_view name) { return "achievement_" + std::string(name); }

void reportAchievement(SettingsStore& settings, std::string_view name);
