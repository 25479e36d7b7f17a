/*
 * Checks the replay harness from two sides. The Harness tests start the real program through the
 * shell and judge it by its exit status and the files it leaves, while the HarnessScript tests
 * call parseScript and actionsAt in this process and compare the actions they yield. Runs made
 * through runHarness share one script.txt and one out.txt in the scratch folder, so they have to
 * follow one another, and out.txt holds the output of the latest run only.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "stillo2-harness/harness_script.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  const fs::path dir = fs::path(testing::TempDir()) / "harness_test";
  fs::create_directories(dir);
  return dir / name;
}

// Binary mode keeps the bytes of a PNG exact. A file that can't be opened reads as an empty
// string, so callers have to check for emptiness themselves.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the harness on a script text; returns its exit status.
int runHarness(const std::string& scriptText, const std::string& extra = "") {
  const fs::path script = scratch("script.txt");
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the harness starts.
  std::ofstream(script) << scriptText;
  // The extra text goes in unquoted, so the shell splits "--max-frames 10" into two arguments.
  const std::string command = std::string(STILLO_BIN_DIR) + "/stillo2-harness --script " + script.string() +
                              " --resources " + STILLO_ASSETS_DIR + " " + extra + " > " + scratch("out.txt").string() +
                              " 2>&1";
  const int status = std::system(command.c_str());
  // An end other than a normal exit becomes -1, which matches none of the statuses 0 to 2 that the
  // tests expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Harness, ReplaysTapsScreenshotsAndStatesByteForByte) {
  const std::string body =
      "# taps and a drag, then a picture\n"
      "0 tap 160 240\n"
      "3 drag 10 10 300 400 5\n"
      "12 rotate 90 4  # a quarter turn\n";
  // Both runs replay the same body and differ only in the names of their output files. The last
  // stroke, the rotation from frame 12 with 4 moves, ends on frame 17, so the picture and state of
  // frame 20 show a finished input.
  auto run = [&](const std::string& name) {
    const std::string png = scratch(name + ".png").string(), json = scratch(name + ".json").string();
    EXPECT_EQ(runHarness(body + "20 screenshot " + png + "\n20 state " + json + "\n21 quit\n"), 0)
        << readAll(scratch("out.txt"));
    return std::pair{readAll(png), readAll(json)};
  };
  const auto [firstPng, firstState] = run("first");
  const auto [secondPng, secondState] = run("second");
  // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
  EXPECT_EQ(firstPng.substr(1, 3), "PNG");
  // Compared inside EXPECT_TRUE so that a failure prints the message and not two binary files.
  EXPECT_TRUE(firstPng == secondPng) << "screenshots of two runs differ";
  // Two missing state files would compare equal, so one has to be shown to have content first.
  EXPECT_FALSE(firstState.empty());
  EXPECT_EQ(firstState, secondState);
}

// Status 0 means a quit line was reached, 1 that the frame limit came first, as with a quit on
// frame 500 under a limit of 100, and 2 that the script or the command line was refused.
TEST(Harness, ExitStatusTellsQuitFromRunningOutAndBadScripts) {
  struct Case {
    std::string script, extra;
    int status;
  };
  const Case cases[] = {
      {"2 quit\n", "", 0},
      {"0 tap 1 1\n", "--max-frames 10", 1},
      {"500 quit\n", "--max-frames 100", 1},
      {"0 jump 1 1\n", "", 2},
      {"0 tap 1\n", "", 2},
      {"x tap 1 1\n", "", 2},
      {"2 quit\n", "--max-frames many", 2},
      {"2 quit\n", "--bogus", 2},
      {"0 debug physics on\n1 debug physics off\n2 quit\n", "--physics-debug", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(runHarness(c.script, c.extra), c.status) << c.script << c.extra;
}

TEST(Harness, StateDumpNamesTheSharedRecordsFields) {
  const fs::path state = scratch("state.json");
  ASSERT_EQ(runHarness("1 state " + state.string() + "\n1 quit\n"), 0);
  const std::string json = readAll(state);
  // The keys are searched with their quotes, so a longer name that merely contains one doesn't
  // count. The search ignores where in the JSON a key stands.
  for (const char* key :
       {"\"appState\"", "\"worlds\"", "\"gameState\"", "\"currentWorld\"", "\"settings\"", "\"alerts\"",
        "\"highestLevel\"", "\"wheelHubDistance\"", "\"myRotatingGear\"", "\"myAnimatedStilloButtonUP\"",
        "\"loadingScreen1\"", "\"levelMainLayer\"", "\"emitters\"", "\"E_Rings_9\""})
    EXPECT_NE(json.find(key), std::string::npos) << key;
}

TEST(HarnessScript, CompoundCommandsExpandIntoTouchesOnTheirFrames) {
  std::istringstream text("10 drag 0 0 40 20 4\n2 tap 5 6\n0 rotate 90 2\n2 key back down\n");
  const harness::Script s = harness::parseScript(text);
  ASSERT_TRUE(s.error.empty()) << s.error;
  using platform::TouchPhase;
  struct Expect {
    std::uint64_t frame;
    harness::ActionKind kind;
    TouchPhase phase;
    double x, y;
  };
  // Ordered by frame, then by script line. The rotation runs on a circle of radius 100 around
  // (160, 192): 90 degrees in 2 moves gives 45 degrees a move, so the first lands near (230.7,
  // 121.3). The drag covers (40, 20) in 4 moves of (10, 5), and its touch ends one frame after the
  // last move, at the same point.
  const Expect expected[] = {
      {0, harness::ActionKind::touch, TouchPhase::began, 160, 92},  // straight above the centre
      {1, harness::ActionKind::touch, TouchPhase::moved, 160 + 100 * std::sqrt(0.5), 192 - 100 * std::sqrt(0.5)},
      {2, harness::ActionKind::touch, TouchPhase::began, 5, 6},  // same frame: script order
      {2, harness::ActionKind::touch, TouchPhase::moved, 260, 192},
      {2, harness::ActionKind::key, TouchPhase::began, 0, 0},
      {3, harness::ActionKind::touch, TouchPhase::ended, 5, 6},
      {3, harness::ActionKind::touch, TouchPhase::ended, 260, 192},
      {10, harness::ActionKind::touch, TouchPhase::began, 0, 0},
      {11, harness::ActionKind::touch, TouchPhase::moved, 10, 5},
      {12, harness::ActionKind::touch, TouchPhase::moved, 20, 10},
      {13, harness::ActionKind::touch, TouchPhase::moved, 30, 15},
      {14, harness::ActionKind::touch, TouchPhase::moved, 40, 20},
      {15, harness::ActionKind::touch, TouchPhase::ended, 40, 20},
  };
  std::vector<harness::Action> played, due;
  for (std::uint64_t frame = 0; frame <= 20; ++frame) {
    harness::actionsAt(s, frame, due);
    played.insert(played.end(), due.begin(), due.end());
  }
  ASSERT_EQ(played.size(), std::size(expected));
  for (std::size_t i = 0; i < played.size(); ++i) {
    const auto& a = played[i];
    EXPECT_EQ(a.frame, expected[i].frame) << i;
    EXPECT_EQ(a.kind, expected[i].kind) << i;
    // Only touches carry a phase and a position worth comparing; the key row's values for them are
    // fillers.
    if (a.kind != harness::ActionKind::touch) continue;
    EXPECT_EQ(a.phase, expected[i].phase) << i;
    EXPECT_NEAR(a.x, expected[i].x, 1e-9) << i;
    EXPECT_NEAR(a.y, expected[i].y, 1e-9) << i;
  }
}

TEST(HarnessScript, LongStrokesArePlayedMoveByMoveAndCountsBeyondAnyRunAreRefused) {
  std::istringstream text("0 drag 0 0 100 50 10000000\n3 rotate 360 10000000\n");
  const harness::Script s = harness::parseScript(text);
  ASSERT_TRUE(s.error.empty()) << s.error;
  EXPECT_EQ(s.strokes.size(), 2u);  // the moves are made as the run reaches them
  std::vector<harness::Action> due;
  // Move 5,000,000 of 10,000,000 is halfway along the drag, at (50, 25).
  harness::actionsAt(s, 5'000'000, due);
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[0].phase, platform::TouchPhase::moved);
  EXPECT_NEAR(due[0].x, 50, 1e-9);
  EXPECT_NEAR(due[0].y, 25, 1e-9);
  // The same vector is passed again and must hold this frame's actions only. The drag from frame 0
  // ends here, one frame after its last move, while the rotation from frame 3 is at move
  // 9,999,998, two short of the full circle.
  harness::actionsAt(s, 10'000'001, due);
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[0].phase, platform::TouchPhase::ended);
  EXPECT_EQ(due[1].phase, platform::TouchPhase::moved);
  EXPECT_NEAR(due[1].x, 160, 0.01);  // nearly round: straight above the centre again
  EXPECT_NEAR(due[1].y, 92, 0.01);

  // The first two counts exceed the limit of 10,000,000, the second by just one; the third doesn't
  // even fit in 64 bits.
  for (const char* line : {"0 drag 0 0 1 1 1000000000", "0 rotate 90 10000001", "0 drag 0 0 1 1 99999999999999999999"}) {
    std::istringstream bad(line);
    const harness::Script refused = harness::parseScript(bad);
    EXPECT_NE(refused.error.find("a number of moves from 1 to 10000000"), std::string::npos) << line;
    EXPECT_TRUE(refused.strokes.empty());
  }
}

TEST(HarnessScript, DebugPhysicsSwitchesOnAndOff) {
  // The later frame is written first, so the parser has to sort by frame to pass.
  std::istringstream text("4 debug physics off\n2 debug physics on\n");
  const harness::Script s = harness::parseScript(text);
  ASSERT_EQ(s.actions.size(), 2u) << s.error;
  EXPECT_EQ(s.actions[0].kind, harness::ActionKind::debugPhysics);
  EXPECT_EQ(s.actions[0].frame, 2u);
  EXPECT_TRUE(s.actions[0].on);
  EXPECT_EQ(s.actions[1].frame, 4u);
  EXPECT_FALSE(s.actions[1].on);
}

TEST(HarnessScript, ABadLineIsReportedWithItsNumber) {
  const char* const bad[] = {"0 touch sideways 1 1",
                             "0 touch began 1 1 x",
                             "0 drag 1 2 3 4 0",
                             "0 key back left",
                             "0 start 5 1",
                             "0 screenshot shot.jpg",
                             "-1 quit",
                             "0 quit now",
                             "0",
                             "0 debug physics",
                             "0 debug physics maybe",
                             "0 debug sound on"};
  for (const char* line : bad) {
    // The comment line counts too, which puts the bad line third. Its error must also leave no
    // actions from the valid tap before it.
    std::istringstream text(std::string("# fine\n1 tap 1 1\n") + line + "\n");
    const harness::Script s = harness::parseScript(text);
    EXPECT_EQ(s.error.rfind("line 3: ", 0), 0u) << line << " -> " << s.error;
    EXPECT_TRUE(s.actions.empty());
  }
}

// A soak: ten minutes of random play through the menus and into prisons ends well
// (sanitizer builds stop at the first fault). Longer soaks: --monkey MINUTES by hand.
TEST(Harness, AMonkeyPlaysTenMinutesWithoutFault) {
  const std::string command = std::string(STILLO_BIN_DIR) + "/stillo2-harness --monkey 10 --seed 11 --resources " +
                              STILLO_ASSETS_DIR + " > " + scratch("monkey.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  // WEXITSTATUS has a meaning only for a process that exited normally, so this has to hold before
  // the status is read.
  ASSERT_TRUE(WIFEXITED(status)) << readAll(scratch("monkey.txt"));
  EXPECT_EQ(WEXITSTATUS(status), 0) << readAll(scratch("monkey.txt"));
}
