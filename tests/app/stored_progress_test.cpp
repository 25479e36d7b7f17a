/*
 * Checks how the text of a settings file turns into progress records, and what the debug seeding
 * writes back. Each test puts its own settings.json into a temporary folder, builds a game whose
 * settings sit on that file, and calls one function on it. The first two tests then compare the
 * records in memory, and the seeding test also parses the file again.
 */
#include <nlohmann/json.hpp>

#include "app/stored_progress.h"

#include <gtest/gtest.h>

#include "app/game_context.h"
#include "app/settings_keys.h"
#include "platform/files/file_io.h"
#include "temp_folder.h"

using nlohmann::json;

namespace {
class StoredProgress : public TempFolder {
 protected:
  // The text has to be on disk before the store is made on the same path.
  GameContext gameFromFile(const std::string& text) {
    write(root_ / "settings.json", text);
    GameContext game;
    game.settings = SettingsStore(root_ / "settings.json");
    return game;
  }
};
}  // namespace

TEST_F(StoredProgress, AFirstStartKeepsTheInitialRecords) {
  GameContext game = gameFromFile("");
  loadStoredProgress(game);
  for (const World& world : game.worlds) {
    EXPECT_EQ(world.highestLevel, 1);
    EXPECT_FALSE(world.finishedInfoShown);
    EXPECT_EQ(world.maxLevel, 25);
  }
  EXPECT_TRUE(game.appState.sfxOn);
  EXPECT_EQ(game.appState.timeOfFirstStart, 0);
  EXPECT_EQ(storedLastWorldPlayed(game), 1);
}

TEST_F(StoredProgress, StoredValuesReachTheRecordsWithinTheirRanges) {
  GameContext game = gameFromFile(R"({
      "world01HighestLevel": 14, "world02HighestLevel": 400, "world03HighestLevel": "7",
      "world01FinishedInfoShown": true, "world02FinishedInfoShown": 1,
      "soundOff": true, "playingTime": 3725, "oldPlayingTime": 3600,
      "timeOfFirstStart": 1700000000, "lastWorldPlayed": 9})");
  loadStoredProgress(game);
  EXPECT_EQ(game.world(1).highestLevel, 14);
  // 400 lies past the 25 levels of a world and is cut to 25.
  EXPECT_EQ(game.world(2).highestLevel, 25);
  EXPECT_EQ(game.world(3).highestLevel, 1);  // a text is no level
  EXPECT_TRUE(game.world(1).finishedInfoShown);
  EXPECT_FALSE(game.world(2).finishedInfoShown);  // a number is no flag
  EXPECT_FALSE(game.appState.sfxOn);
  EXPECT_EQ(game.gameState.playingTime, 3725);
  EXPECT_EQ(game.gameState.oldPlayingTime, 3600);
  EXPECT_EQ(game.appState.timeOfFirstStart, 1700000000);
  // 9 is cut to 4, the number of the last world.
  EXPECT_EQ(storedLastWorldPlayed(game), 4);
}

TEST_F(StoredProgress, DebugSeedingOpensEveryLevelAndTimesAllButTheLast) {
  GameContext game = gameFromFile(R"({"leveltime_2_25": 300, "world04FinishedInfoShown": false})");
  seedDebugProgress(game);
  EXPECT_TRUE(game.world(3).finishedInfoShown);
  EXPECT_FALSE(game.world(4).finishedInfoShown);
  // Parsing the file anew shows that the seeding reached the disk and not just the records.
  const json disk = json::parse(*platform::readFile(root_ / "settings.json"));
  for (int w = 1; w <= 4; ++w) {
    EXPECT_EQ(disk[highestLevelKey(w)], 25);
    // On a const json, operator[] with an absent key is undefined, so contains() has to come
    // first. World 4 must give false because its stored false is kept.
    EXPECT_EQ(disk.contains(finishedInfoShownKey(w)) && disk[finishedInfoShownKey(w)] == true, w <= 3);
    for (int level = 1; level <= 24; ++level) EXPECT_EQ(disk[levelTimeKey(w, level)], 1271);
  }
  EXPECT_EQ(disk["leveltime_2_25"], 300);        // level 25 keeps its stored time
  EXPECT_FALSE(disk.contains("leveltime_1_25"));  // so world times wait for it
}
