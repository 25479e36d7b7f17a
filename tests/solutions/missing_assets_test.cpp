// With one file of the resource folder gone (a sample of every kind), the game still starts
// and takes the first prison's opening into a playable prison.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

// A resource folder of links to the shipped files, all but `missing`.
void mirrorWithout(const fs::path& from, const fs::path& to, const fs::path& missing) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from)) {
    const fs::path target = to / entry.path().filename();
    if (entry.path() == missing) continue;
    if (entry.is_directory())
      mirrorWithout(entry.path(), target, missing);
    else
      fs::create_symlink(entry.path(), target);
  }
}

TEST(MissingAssets, AnyOneFileGoneStillReachesAPlayablePrison) {
  const fs::path assets = fs::absolute(STILLO_ASSETS_DIR);
  const char* const samples[] = {"images/Characters.png",
                                 "images/MenuAbout.prvs",
                                 "levels/MenuAbout.pkps",
                                 "SND_single_lightning_bolt_new.mp3",
                                 "Menu.mp3",
                                 "language_en.xml",
                                 "fonts/MostraNuova.ttf"};
  for (const char* sample : samples) {
    SCOPED_TRACE(sample);
    ASSERT_TRUE(fs::exists(assets / sample)) << "the sample is no longer shipped: pick another of its kind";
    const fs::path dir = fs::path(testing::TempDir()) / "missing_assets";
    fs::remove_all(dir);
    mirrorWithout(assets, dir / "resources", assets / sample);
    fs::create_directories(dir / "documents");
    // The first prison's way in: start, two comic panels and the tip closed by the back key.
    std::ofstream(dir / "script.txt") << "0 start 1 1\n480 key back down\n482 key back up\n660 key back down\n"
                                         "662 key back up\n900 key back down\n902 key back up\n"
                                      << "960 state " << (dir / "state.json").string() << "\n961 quit\n";
    const std::string command = std::string(STILLO_BIN_DIR) + "/stillo2-harness --script " +
                                (dir / "script.txt").string() + " --resources " + (dir / "resources").string() +
                                " --documents " + (dir / "documents").string() + " > " + (dir / "out.txt").string() +
                                " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream out(dir / "out.txt");
    const std::string output{std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(WIFEXITED(status)) << output;
    ASSERT_EQ(WEXITSTATUS(status), 0) << output;
    std::ifstream stateFile(dir / "state.json");
    const nlohmann::json state = nlohmann::json::parse(stateFile, nullptr, false);
    ASSERT_TRUE(state.is_object()) << output;
    EXPECT_EQ(state["appState"].value("userIsViewing", ""), "GAME_SCREEN") << output;
    EXPECT_TRUE(state["gameState"].value("heroInGame", false)) << output;
  }
}

}  // namespace
