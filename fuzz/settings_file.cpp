// The settings file: any bytes as "settings.json", read by the store, every key of the game
// read through the typed reads, and one save written back.
#include <nlohmann/json.hpp>

#include "app/settings_keys.h"
#include "app/settings_store.h"
#include "app/shared_records.h"
#include "fuzz_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ConsoleCapture quiet;
  const std::filesystem::path file = fuzz::writeScratch("settings.json", fuzz::bytes(data, size));
  std::filesystem::remove(fuzz::scratch() / "settings.json.unreadable");
  SettingsStore store(file);
  for (int w = 1; w <= kNumberOfWorlds; ++w) {
    store.loadWholeNumber(highestLevelKey(w), 1, kLevelsPerWorld);
    store.loadFlag(finishedInfoShownKey(w));
    for (int level = 1; level <= kLevelsPerWorld; ++level) store.loadNumber(levelTimeKey(w, level));
  }
  for (const char* key : {"playingTime", "oldPlayingTime", "timeOfFirstStart", "lastWorldPlayed"})
    store.loadNumber(key);
  store.loadText("language");
  store.loadFlag("soundOff");
  for (const auto& [key, value] : store.settingsTable().items()) store.loadSetting(key);
  store.saveSetting("lastWorldPlayed", 2);
  const SettingsStore again(file);
  if (again.loadWholeNumber("lastWorldPlayed", 1, 4) != 2) __builtin_trap();  // the save must read back
  return 0;
}
