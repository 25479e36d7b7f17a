/*
 * Prints and saves an achievement only while its flag is unset, so a repeat call returns without
 * effect.
 */
#include "app/achievements.h"

#include <nlohmann/json.hpp>

#include "app/settings_store.h"
#include "platform/runtime/console.h"

void reportAchievement(SettingsStore& settings, std::string_view name) {
  const std::string key = achievementKey(name);
  if (settings.loadFlag(key)) return;
  platform::console("Achievement: " + std::string(name));
  settings.saveSetting(key, true);
}
