/*
 * Drives SettingsStore against files in a temporary folder and compares what it answers from
 * memory with what lies on disk. A store reads its file when it is constructed, so the tests write
 * the file first, and build a second store to see what a restart would find. Saves go through
 * settings.json.tmp beside the real file; the tests make them fail by putting a directory under
 * that name or by limiting the file size. ConsoleCapture holds the messages, either to check them
 * or to keep the test output quiet.
 */
#include <nlohmann/json.hpp>

#include "app/settings_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "platform/runtime/console.h"
#include "platform/files/file_io.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Adds the settings path to the temporary folder. onDisk goes past the store and parses the file
// itself, so it needs an existing file with valid JSON; the parse throws on anything else.
class Settings : public TempFolder {
 protected:
  fs::path file() const { return root_ / "settings.json"; }
  json onDisk() const { return json::parse(*platform::readFile(file())); }
};
}  // namespace

// The type counts as well as the value: JSON 0 and false are not equal, so skip_world_4 (0) and
// skip_world_5 (false) are told apart.
TEST(SettingsDefaults, EachKeyHasItsDefault) {
  struct Case {
    const char* key;
    json value;
  } cases[] = {
      {"world01HighestLevel", 1},        {"world04HighestLevel", 1},
      {"world02FinishedInfoShown", false}, {"lastWorldPlayed", 1},
      {"language", "not set"},           {"leveltime_3_17", -1},
      {"worldtime_2", -1},               {"my_leveltime_x", -1},  // any key containing it
      {"soundOff", false},               {"skip_world_1", 0},
      {"skip_world_4", 0},               {"skip_world_5", false},  // only the four worlds
      {"playingTime", 0},                {"oldPlayingTime", 0},
      {"timeOfFirstStart", 0},           {"unknownKey", false},
      {"world05HighestLevel", false},
  };
  // Built without a path, so nothing stored can stand in for a default.
  const SettingsStore store;
  for (const Case& c : cases) EXPECT_EQ(store.loadSetting(c.key), c.value) << c.key;
}

TEST_F(Settings, StoredValuesWinExceptAbsentAndNull) {
  write(file(), R"({"soundOff": false, "world01HighestLevel": null, "language": "ja",
                    "leveltime_1_1": 0, "skip_world_2": 7})");
  const SettingsStore store(file());
  EXPECT_EQ(store.loadSetting("soundOff"), false);
  EXPECT_EQ(store.loadSetting("world01HighestLevel"), 1);  // null: the default
  EXPECT_EQ(store.loadSetting("language"), "ja");
  EXPECT_EQ(store.loadSetting("leveltime_1_1"), 0);  // a stored 0 is no missing time
  EXPECT_EQ(store.loadSetting("skip_world_2"), 7);
  EXPECT_EQ(store.loadSetting("leveltime_1_2"), -1);
}

TEST_F(Settings, UnreadableFilesGiveAnEmptyTable) {
  // The texts fail in different ways: some are valid JSON but no object, others are empty, cut off
  // or not UTF-8. In each case the table must still be an empty object, not null or an array.
  for (const char* text : {"[]", "null", "", "{\"soundOff\": tr", "42", "\"text\"", "\xff\xfe"}) {
    write(file(), text);
    const SettingsStore store(file());
    EXPECT_TRUE(store.settingsTable().is_object()) << text;
    EXPECT_TRUE(store.settingsTable().empty()) << text;
    EXPECT_EQ(store.loadSetting("language"), "not set") << text;
  }
  const SettingsStore missing(root_ / "absent.json");
  EXPECT_TRUE(missing.settingsTable().empty());
  EXPECT_FALSE(fs::exists(root_ / "absent.json"));  // nothing is written before a save
}

// Each save writes the whole table, so keys that this run never touches, such as fromAnEarlierRun,
// have to come through it unchanged.
TEST_F(Settings, EverySaveKeepsEveryEarlierKeyAndAFreshStartReadsThemBack) {
  write(file(), R"({"fromAnEarlierRun": "kept", "leveltime_2_5": 88})");
  {
    SettingsStore store(file());
    EXPECT_TRUE(store.saveSetting("world02HighestLevel", 6));
    EXPECT_TRUE(store.saveSetting("language", "pt-BR"));
    EXPECT_TRUE(store.saveSetting("soundOff", true));
    EXPECT_EQ(onDisk(), json({{"fromAnEarlierRun", "kept"}, {"leveltime_2_5", 88},
                              {"world02HighestLevel", 6}, {"language", "pt-BR"},
                              {"soundOff", true}}));
  }
  // The first store is gone by now, so these values can only come from the file.
  const SettingsStore fresh(file());
  EXPECT_EQ(fresh.loadSetting("soundOff"), true);
  EXPECT_EQ(fresh.loadSetting("world02HighestLevel"), 6);
  EXPECT_EQ(fresh.loadSetting("language"), "pt-BR");
  EXPECT_EQ(fresh.loadSetting("leveltime_2_5"), 88);
  EXPECT_EQ(fresh.loadSetting("fromAnEarlierRun"), "kept");
}

// Nesting of `depth` arrays around a number, the way a hostile file is built.
std::string nested(int depth) { return "{\"k\": " + std::string(depth - 1, '[') + "1" + std::string(depth - 1, ']') + "}"; }

// The depth counts the outer object too: nested(3) gives {"k": [[1]]}, the deepest that is still
// read, and nested(4) is refused. A depth of 100000 has to end in the same message, not in an
// exhausted stack.
TEST_F(Settings, AFileNestedDeeperThanTheGameWritesIsUnreadableAndSaysSo) {
  struct Case {
    int depth;
    bool readable;
  } cases[] = {{1, true}, {3, true}, {4, false}, {100000, false}};
  for (const Case& c : cases) {
    write(file(), nested(c.depth));
    // A new capture for each case keeps an earlier case's message from satisfying this one's
    // check.
    platform::ConsoleCapture console;
    const SettingsStore store(file());
    EXPECT_EQ(store.settingsTable().contains("k"), c.readable) << c.depth;
    EXPECT_EQ(console.contains("Settings unreadable (nested too deep)"), !c.readable) << c.depth;
  }
  // Broken but shallow text gives the other reason, and exactly one line with the path.
  write(file(), "{broken");
  platform::ConsoleCapture console;
  const SettingsStore store(file());
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_EQ(console.lines()[0], "Settings unreadable (not JSON), starting from defaults: " + file().string());
}

TEST_F(Settings, AnUnreadableFileIsKeptBesideTheNewOneAtTheFirstSave) {
  const fs::path kept = root_ / "settings.json.unreadable";
  // The first text is no JSON, the second is JSON but no object. The second round also finds the
  // first round's kept copy in place and has to replace it.
  for (const char* broken : {"{\"world01HighestLevel\": 14, broken", "[\"an older broken one\"]"}) {
    write(file(), broken);
    platform::ConsoleCapture quiet;
    SettingsStore store(file());
    EXPECT_EQ(*platform::readFile(file()), broken) << "nothing moves before a save";
    ASSERT_TRUE(store.saveSetting("lastWorldPlayed", 3));
    // The second save must not set the file aside again: it is a good one by now and would
    // overwrite the kept copy checked below.
    ASSERT_TRUE(store.saveSetting("soundOff", true));
    EXPECT_EQ(onDisk(), json({{"lastWorldPlayed", 3}, {"soundOff", true}}));
    EXPECT_EQ(*platform::readFile(kept), broken);  // the newest unreadable file
  }
  write(file(), nested(100000));
  platform::ConsoleCapture quiet;
  SettingsStore store(file());
  ASSERT_TRUE(store.saveSetting("language", "fr"));
  // Comparing sizes makes a failure print two numbers instead of two texts of about 200000
  // characters.
  EXPECT_EQ(platform::readFile(kept)->size(), nested(100000).size());
}

TEST_F(Settings, SavesBetweenFramesWaitForTheirWrite) {
  write(file(), R"({"language": "de"})");
  SettingsStore store(file());
  // From here on saveSetting changes the table in memory and queues the write, so its true result
  // does not mean that the file has changed.
  store.saveBetweenFrames(true);
  EXPECT_TRUE(store.saveSetting("language", "fr"));
  EXPECT_TRUE(store.saveSetting("soundOff", true));
  EXPECT_EQ(onDisk(), json({{"language", "de"}}));
  EXPECT_EQ(store.loadSetting("language"), "fr");
  ASSERT_TRUE(store.hasPendingSave());
  // One write carries both queued changes, because it stores the whole table.
  EXPECT_TRUE(store.writePending());
  EXPECT_FALSE(store.hasPendingSave());
  EXPECT_EQ(onDisk(), json({{"language", "fr"}, {"soundOff", true}}));

  fs::create_directory(root_ / "settings.json.tmp");  // a write that fails stays queued
  ASSERT_TRUE(store.saveSetting("language", "it"));
  platform::ConsoleCapture quiet;
  EXPECT_FALSE(store.writePending());
  EXPECT_TRUE(store.hasPendingSave());
  // With the directory out of the way the same queued save succeeds, without another saveSetting.
  fs::remove(root_ / "settings.json.tmp");
  EXPECT_TRUE(store.writePending());
  EXPECT_EQ(onDisk()["language"], "it");
}

TEST_F(Settings, ASaveInterruptedAfterTheTemporaryFileLeavesTheOldFileWhole) {
  SettingsStore store(file());
  ASSERT_TRUE(store.saveSetting("world01HighestLevel", 12));
  ASSERT_TRUE(store.saveSetting("leveltime_1_11", 95));
  const json before = onDisk();

  // The program dies after the new table reached the temporary file, before it replaced the
  // old one: the next start still finds every key it had.
  std::string error;
  // Does only the first half of a save: the temporary file is written but never put in the place
  // of settings.json.
  ASSERT_TRUE(platform::writeTemporaryBeside(file(), R"({"world01HighestLevel": 13})", error));
  EXPECT_EQ(onDisk(), before);
  SettingsStore restarted(file());
  EXPECT_EQ(restarted.loadSetting("world01HighestLevel"), 12);
  EXPECT_EQ(restarted.loadSetting("leveltime_1_11"), 95);
  // The leftover temporary file is still there, and a new save has to succeed in spite of it.
  ASSERT_TRUE(restarted.saveSetting("world01HighestLevel", 13));
  EXPECT_EQ(onDisk()["leveltime_1_11"], 95);
}

TEST_F(Settings, ADiskThatFillsDuringASaveLeavesTheOldFileWhole) {
  {
    SettingsStore store(file());
    ASSERT_TRUE(store.saveSetting("world03HighestLevel", 9));
    ASSERT_TRUE(store.saveSetting("language", "nl"));
  }
  const json before = onDisk();
  // A child process may write only 64 bytes per file, so its save fails half way through.
  std::fflush(stdout);  // or the child prints the parent's buffered output again
  // The size limit is set in a child because it holds for a whole process and would also hit the
  // tests that follow.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default a write beyond the limit raises SIGXFSZ, which ends the process. With the signal
    // ignored the write returns an error instead, and the store can handle it.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    platform::ConsoleCapture quiet;
    SettingsStore store(file());
    // The 1000 characters cannot fit in 64 bytes. The child exits with 0 when the save failed as
    // expected and with 1 when it succeeded.
    const bool saved = store.saveSetting("comicPanels", std::string(1000, 'x'));
    ::_exit(saved ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Tells a normal exit from death by a signal, for which WEXITSTATUS would have no meaning.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save should have failed";
  EXPECT_EQ(onDisk(), before);
  // A failed save also has to remove its partly written temporary file.
  EXPECT_FALSE(fs::exists(root_ / "settings.json.tmp"));
}

// The false result concerns only the file: the running game goes on with "fr", while a restart at
// this point would read "de".
TEST_F(Settings, AFailedSaveSaysSoOnceAndKeepsTheValueInMemory) {
  SettingsStore store(file());
  ASSERT_TRUE(store.saveSetting("language", "de"));
  fs::create_directory(root_ / "settings.json.tmp");  // the save cannot write its temporary
  platform::ConsoleCapture console;
  EXPECT_FALSE(store.saveSetting("language", "fr"));
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_TRUE(console.contains("Settings not saved")) << console.lines()[0];
  EXPECT_EQ(store.loadSetting("language"), "fr");
  EXPECT_EQ(onDisk(), json({{"language", "de"}}));  // the old file is untouched
}

TEST_F(Settings, TypedReadsTreatAValueOfTheWrongTypeAsTheDefault) {
  write(file(), R"({"soundOff": "yes", "playingTime": "long", "language": 7,
                    "world01HighestLevel": 99, "world02HighestLevel": -4,
                    "world03HighestLevel": 7.9, "world04HighestLevel": true,
                    "lastWorldPlayed": 1e300, "leveltime_1_1": 61.5, "oldPlayingTime": 12})");
  const SettingsStore store(file());
  EXPECT_EQ(store.loadSetting("soundOff"), "yes");  // stored values are returned as they are
  EXPECT_FALSE(store.loadFlag("soundOff"));
  EXPECT_EQ(store.loadNumber("playingTime"), 0);
  EXPECT_EQ(store.loadText("language"), "not set");
  EXPECT_EQ(store.loadNumber("leveltime_1_1"), 61.5);
  EXPECT_EQ(store.loadNumber("oldPlayingTime"), 12);
  EXPECT_EQ(store.loadNumber("leveltime_4_4"), -1);
  EXPECT_EQ(store.loadNumber("unknownKey"), 0);  // its default (false) is no number
  // Numbers outside the range go to its nearer end (99 to 25, -4 to 1), fractions are cut (7.9 to
  // 7), and true is no number, so it gives the default 1. 1e300 fits no int, so it has to be
  // limited to 4 before it is converted.
  struct Case {
    const char* key;
    int lowest, highest, expected;
  } ranged[] = {
      {"world01HighestLevel", 1, 25, 25}, {"world02HighestLevel", 1, 25, 1},
      {"world03HighestLevel", 1, 25, 7},  {"world04HighestLevel", 1, 25, 1},
      {"lastWorldPlayed", 1, 4, 4},       {"skip_world_1", 0, 25, 0},
  };
  for (const Case& c : ranged)
    EXPECT_EQ(store.loadWholeNumber(c.key, c.lowest, c.highest), c.expected) << c.key;
}
