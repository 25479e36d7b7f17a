// The menu walk through the harness: every screen is reached in turn with its wheel angle and
// music, and the same script run twice leaves byte-identical state dumps.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Runs the game's harness twice as a separate process on the same menu script and compares the
// JSON state dumps it leaves. walk prepares a folder, points the script's output there and returns
// the exit status; readAll then loads the dumps as raw bytes, giving an empty string for a file
// that can't be opened. The first run's dumps are also parsed and checked against a table of
// expected screens, wheel angles and music.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the walk with its dumps in `folder`; the harness's exit status.
int walk(const fs::path& folder) {
  // Starts from an empty folder, so a dump left by an earlier run can't stand in for one that this
  // run failed to write.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string script = std::regex_replace(readAll(fs::path(STILLO_TEST_DIR) / "menus" / "menu_walk.script"),
                                                std::regex("OUT/"), folder.string() + "/");
  // The stream is a temporary that closes at the end of the statement, so the script is complete
  // on disk before the harness opens it.
  std::ofstream(folder / "walk.script") << script;
  const std::string command = std::string(STILLO_BIN_DIR) + "/stillo2-harness --script " +
                              (folder / "walk.script").string() + " --resources " + STILLO_ASSETS_DIR + " > " +
                              (folder / "out.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  // system returns a wait status and not the exit code itself. A command that did not exit
  // normally gives -1, which also fails the check for 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MenuWalk, ReachesEveryScreenInTurnAndRepeatsExactly) {
  const fs::path first = fs::path(testing::TempDir()) / "menu_walk_1",
                 second = fs::path(testing::TempDir()) / "menu_walk_2";
  ASSERT_EQ(walk(first), 0) << readAll(first / "out.txt");
  ASSERT_EQ(walk(second), 0) << readAll(second / "out.txt");

  // What one dump must show. creditsMusic is used twice: channel 16 is present exactly when it is
  // true, and the menu music on channel 1 is paused exactly then.
  struct Step {
    const char* dump;
    const char* viewing;
    double wheel;
    bool creditsMusic;
  };
  // Screens appear more than once to show that going back restores the same angle: 0 for the main
  // menu, 348 one screen deep and 336 two deep.
  const Step steps[] = {
      {"01_main.json", "MENU_MAIN", 0, false},       {"02_settings.json", "MENU_SETTINGS", 348, false},
      {"03_about.json", "MENU_ABOUT", 336, true},    {"04_settings.json", "MENU_SETTINGS", 348, false},
      {"05_main.json", "MENU_MAIN", 0, false},       {"06_world.json", "MENU_WORLD", 348, false},
      {"07_prison.json", "MENU_PRISON", 336, false}, {"08_world.json", "MENU_WORLD", 348, false},
      {"09_main.json", "MENU_MAIN", 0, false},       {"10_world.json", "MENU_WORLD", 348, false},
      {"11_prison.json", "MENU_PRISON", 336, false},
  };
  for (const Step& step : steps) {
    const std::string text = readAll(first / step.dump);
    EXPECT_EQ(text, readAll(second / step.dump)) << step.dump << " differs between the runs";
    // With exceptions off, broken or empty text gives a discarded value, so the test can name the
    // dump that failed.
    const nlohmann::json state = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << step.dump;
    EXPECT_EQ(state["appState"]["userIsViewing"], step.viewing) << step.dump;
    EXPECT_DOUBLE_EQ(state["appState"]["menuWheelMainLayer"]["rotation"].get<double>(), step.wheel) << step.dump;
    EXPECT_EQ(state["audio"].contains("16"), step.creditsMusic) << step.dump;
    EXPECT_EQ(state["audio"]["1"]["paused"], step.creditsMusic)
        << step.dump << ": the menu music rests for the credits";
  }
  // Choosing a prison hands the screen to the level: the menus turn away and the world's music
  // takes over from the menu's.
  EXPECT_EQ(readAll(first / "12_chosen.json"), readAll(second / "12_chosen.json"));
  const nlohmann::json chosen = nlohmann::json::parse(readAll(first / "12_chosen.json"));
  // No menu has the input any more, so the field is null instead of a screen's name.
  EXPECT_TRUE(chosen["appState"]["userIsViewing"].is_null());
  EXPECT_FALSE(chosen["appState"]["menuWheelMainLayer"]["isVisible"].get<bool>());
  EXPECT_FALSE(chosen["audio"].contains("1"));
  EXPECT_TRUE(chosen["audio"]["2"]["playing"].get<bool>());
  EXPECT_EQ(chosen["appState"]["loadedLevelNumber"], 1);
  EXPECT_EQ(chosen["settings"]["lastWorldPlayed"], 1);
  // Opening the world choice has stored -1, the mark for a world without a full set of times.
  EXPECT_EQ(chosen["settings"]["worldtime_1"], -1);
}

}  // namespace
