// Every shipped prison's solution, replayed through the harness on a fresh documents folder:
// it must solve the prison, its opening alone (starting, reading the comics, closing the tip)
// must not in a minute of play. After the first prison's solution the next button starts
// prison 2, and from its result screen the way home leads to the prison screen with prison 2
// open and prison 1's time kept.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSolutions = fs::path(STILLO_TEST_DIR) / ".." / "content" / "solutions";
constexpr int kMinuteOfFrames = 60 * 60;

struct Line {
  long frame;
  std::string command;  // the rest of the line
};

std::vector<Line> readScript(const fs::path& file) {
  std::ifstream in(file);
  std::vector<Line> lines;
  for (std::string text; std::getline(in, text);) {
    text = text.substr(0, text.find('#'));
    std::istringstream words(text);
    Line line;
    if (!(words >> line.frame)) continue;
    std::getline(words >> std::ws, line.command);
    lines.push_back(line);
  }
  return lines;
}

// Whether a line is the player's input in the prison itself (not the way in).
bool playsThePrison(const Line& line) {
  return line.command.rfind("rotate", 0) == 0 || line.command.rfind("drag", 0) == 0 ||
         line.command.rfind("tap", 0) == 0 || line.command.rfind("touch", 0) == 0 ||
         (line.command.rfind("key", 0) == 0 && line.command.rfind("key back", 0) != 0);
}

const nlohmann::json* findKey(const nlohmann::json& j, const std::string& key) {
  if (j.is_object()) {
    if (auto it = j.find(key); it != j.end()) return &*it;
    for (const auto& [name, value] : j.items())
      if (const nlohmann::json* found = findKey(value, key)) return found;
  } else if (j.is_array()) {
    for (const auto& value : j)
      if (const nlohmann::json* found = findKey(value, key)) return found;
  }
  return nullptr;
}

struct HarnessRun {
  int status = -1;
  nlohmann::json state, settings;
  std::string output;
};

// Runs `lines` and dumps the state at frame `end`.
HarnessRun runHarness(const std::string& name, std::vector<Line> lines, long end) {
  const fs::path dir = fs::path(testing::TempDir()) / ("solution_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir / "documents");
  lines.push_back({end, "state " + (dir / "state.json").string()});
  lines.push_back({end + 1, "quit"});
  std::ofstream script(dir / "script.txt");
  for (const Line& l : lines) script << l.frame << ' ' << l.command << '\n';
  script.close();
  const std::string command = std::string(STILLO_BIN_DIR) + "/stillo2-harness --script " +
                              (dir / "script.txt").string() + " --resources " + STILLO_ASSETS_DIR + " --documents " +
                              (dir / "documents").string() + " > " + (dir / "out.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  HarnessRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream out(dir / "out.txt");
  run.output.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
  std::ifstream state(dir / "state.json"), settings(dir / "documents" / "settings.json");
  run.state = nlohmann::json::parse(state, nullptr, false);
  run.settings = nlohmann::json::parse(settings, nullptr, false);
  return run;
}

bool solved(const HarnessRun& run) {
  const nlohmann::json* flag = findKey(run.state, "levelSolved");
  return flag && flag->is_boolean() && flag->get<bool>();
}

// The solution without its final quit, and the frame of that quit.
std::pair<std::vector<Line>, long> withoutQuit(std::vector<Line> lines) {
  if (lines.empty() || lines.back().command != "quit") return {lines, 0};
  const long quit = lines.back().frame;
  lines.pop_back();
  return {lines, quit};
}

std::vector<std::string> solutionNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kSolutions))
    if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Solution : public ::testing::TestWithParam<std::string> {};

TEST_P(Solution, SolvesItsPrisonWhichNeverSolvesItself) {
  const auto [lines, quit] = withoutQuit(readScript(kSolutions / (GetParam() + ".script")));
  ASSERT_GT(quit, 0) << "a solution ends with quit on the result screen";
  const HarnessRun run = runHarness(GetParam(), lines, quit);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(solved(run)) << "not solved by its solution";
  const nlohmann::json* viewing = findKey(run.state, "userIsViewing");
  EXPECT_TRUE(viewing && *viewing == "MENU_OVER") << "the result screen is not shown at the end";

  std::vector<Line> opening;
  for (const Line& l : lines) {
    if (playsThePrison(l)) break;
    opening.push_back(l);
  }
  const HarnessRun idle = runHarness(GetParam() + "_idle", opening, opening.back().frame + kMinuteOfFrames + 600);
  ASSERT_EQ(idle.status, 0) << idle.output;
  EXPECT_FALSE(solved(idle)) << "solved without any input";
}

INSTANTIATE_TEST_SUITE_P(ShippedPrisons, Solution, ::testing::ValuesIn(solutionNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param.substr(std::string("Stillo_Lvl_").size());
                         });

// The back key, pressed and let go.
void back(std::vector<Line>& lines, long frame) {
  lines.push_back({frame, "key back down"});
  lines.push_back({frame + 2, "key back up"});
}

TEST(FullLoop, FirstPrisonSolvedThenTheNextThenHomeShowsItOpenAndTheTimeKept) {
  auto [lines, quit] = withoutQuit(readScript(kSolutions / "Stillo_Lvl_W01_001.script"));
  lines.push_back({quit, "tap 236 150"});  // the result screen's next button
  back(lines, quit + 300);                 // prison 2's tip
  back(lines, quit + 360);                 // pause
  back(lines, quit + 420);                 // stop: its result screen
  back(lines, quit + 700);                 // home
  const HarnessRun run = runHarness("loop", lines, quit + 900);
  ASSERT_EQ(run.status, 0) << run.output;
  const nlohmann::json* viewing = findKey(run.state, "userIsViewing");
  EXPECT_TRUE(viewing && *viewing == "MENU_PRISON");
  const nlohmann::json* level = findKey(run.state, "loadedLevelName");
  EXPECT_TRUE(level && *level == "Stillo_Lvl_W01_002.pkps") << "prison 2 was played";
  EXPECT_EQ(run.settings.value("world01HighestLevel", 0), 2);
  EXPECT_GT(run.settings.value("leveltime_1_1", -1.0), 0);
  EXPECT_FALSE(run.settings.contains("leveltime_1_2")) << "a stopped prison keeps no time";
}

}  // namespace
