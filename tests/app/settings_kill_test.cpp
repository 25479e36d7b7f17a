// A child process saves the settings in a loop and is killed at a random moment, again and
// again: whatever moment the kill hits, the next start must find a whole file holding either
// the values from before that round or ones the child wrote. STILLO_KILL_ROUNDS sets the
// number of rounds (scripts/settings-kill.sh runs 1000).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "app/settings_file.h"
#include "app/settings_store.h"
#include "platform/runtime/console.h"
#include "temp_folder.h"

namespace {

constexpr const char* kKeys[] = {"world01HighestLevel", "leveltime_1_1", "playingTime"};

int rounds() {
  const char* text = std::getenv("STILLO_KILL_ROUNDS");
  return text ? std::atoi(text) : 60;
}

// Saves ever larger generations, each a table whose keys all hold the generation.
[[noreturn]] void saveForever(const std::filesystem::path& file) {
  platform::ConsoleCapture quiet;
  SettingsStore store(file);
  for (long generation = store.loadWholeNumber(kKeys[0], 0, 1 << 30) + 1;; ++generation) {
    nlohmann::json table = {{"padding", std::string(4000, 'p')}};
    for (const char* key : kKeys) table[key] = generation;
    store.saveSettings(table);
  }
}

}  // namespace

using SettingsUnderKill = TempFolder;

TEST_F(SettingsUnderKill, EveryKillLeavesAWholeFileWithOldOrNewValues) {
  const std::filesystem::path file = root_ / "settings.json";
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
  long before = 0;
  for (int round = 0, count = rounds(); round < count; ++round) {
    std::fflush(stdout);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) saveForever(file);
    ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    if (!std::filesystem::exists(file)) {
      ASSERT_EQ(before, 0) << "round " << round << ": the file is gone";
      continue;
    }
    platform::ConsoleCapture console;
    const SettingsFile read = readSettingsFile(file);
    ASSERT_FALSE(read.unreadable) << "round " << round;
    const long now = read.table[kKeys[0]].get<long>();
    for (const char* key : kKeys) ASSERT_EQ(read.table[key], now) << "round " << round << ": " << key;
    ASSERT_GE(now, before) << "round " << round;
    before = now;
  }
}
