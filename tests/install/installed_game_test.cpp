// `cmake --install` into a fresh prefix gives a game that starts from there and a launcher
// entry, icons, metainfo and manual page that the desktop's own checkers accept.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

const fs::path kBuild = fs::path(STILLO_BIN_DIR).parent_path();
const std::string kId = "org.stillo2.Stillo2";

// A missing file reads as empty text, which lets the start test poll a log that the game hasn't
// created yet.
std::string readText(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Returns the raw status of std::system, which is 0 only when the command ran and succeeded; a
// checker that isn't installed therefore fails its test too.
int run(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()); }

// Installs once for the whole suite into a prefix that both tests share. The outcome is kept in
// installed_, and SetUp turns it into a skip or a failure for each test.
class InstalledGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* tmp = std::getenv("TEST_TMPDIR");
    scratch_ = fs::path(tmp ? tmp : "/tmp") / "installed";
    // Files from an earlier install could hide a part that is no longer installed.
    fs::remove_all(scratch_);
    // The spaces make the install and the game's start prove that they cope with such a path, and
    // are why the commands put it in single quotes.
    prefix_ = scratch_ / "prefix with space";
    if (fs::exists(kBuild / "desktop"))
      installed_ = run("cmake --install '" + kBuild.string() + "' --prefix '" + prefix_.string() + "'") == 0;
  }
  void SetUp() override {
    // This has to come before the assertion: without the desktop folder nothing was installed, and
    // installed_ is still false.
    if (!fs::exists(kBuild / "desktop")) GTEST_SKIP() << "this build makes no content";
    ASSERT_TRUE(installed_);
  }
  static fs::path scratch_, prefix_;
  static bool installed_;
};
fs::path InstalledGame::scratch_, InstalledGame::prefix_;
bool InstalledGame::installed_ = false;

}  // namespace

TEST_F(InstalledGame, PutsEveryPartWhereTheDesktopLooksAndTheCheckersAcceptThem) {
  std::vector<std::string> parts = {
      "bin/stillo2",
      "share/stillo2/languages.xml",
      "share/stillo2/levels/MenuMain.pkps",
      "share/applications/" + kId + ".desktop",
      "share/metainfo/" + kId + ".metainfo.xml",
      "share/icons/hicolor/scalable/apps/" + kId + ".svg",
      "share/man/man6/stillo2.6.gz",
      "share/doc/stillo2/copyright",
  };
  for (int size : {32, 48, 64, 128, 256, 512})
    parts.push_back("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + kId +
                    ".png");
  for (const std::string& part : parts) EXPECT_TRUE(fs::is_regular_file(prefix_ / part)) << part;

  const std::string entry = readText(prefix_ / "share/applications" / (kId + ".desktop"));
  EXPECT_NE(entry.find("Categories=Game;LogicGame;"), std::string::npos);
  EXPECT_NE(entry.find("Comment[zh_CN]="), std::string::npos);
  EXPECT_EQ(run("desktop-file-validate '" + (prefix_ / "share/applications" / (kId + ".desktop")).string() + "'"), 0);
  EXPECT_EQ(
      run("appstreamcli validate --no-net '" + (prefix_ / "share/metainfo" / (kId + ".metainfo.xml")).string() + "'"),
      0);
  EXPECT_EQ(run("man --warnings -l -Tutf8 '" + (prefix_ / "share/man/man6/stillo2.6.gz").string() + "'"), 0);
}

TEST_F(InstalledGame, StartsFromItsPrefixRunsAndClosesKeepingItsWindow) {
  const fs::path data = scratch_ / "data", log = scratch_ / "console.txt";
  const pid_t game = fork();
  ASSERT_GE(game, 0);
  // The child must leave by execl or _exit, or it would go on running the tests as a second copy
  // of the parent. Status 127 makes a failed start show up in the exit check below.
  if (game == 0) {
    // The dummy drivers need no screen or sound device, and XDG_DATA_HOME keeps the game's saved
    // files inside the scratch folder.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    // Starting in the root folder keeps the game from finding its resources through the working
    // directory.
    if (!freopen(log.c_str(), "w", stdout) || chdir("/") != 0) _exit(127);
    const std::string binary = (prefix_ / "bin/stillo2").string();
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The last string table read means the resources were found beside the prefix.
  for (int tries = 0; tries < 200 && readText(log).find("language_tr.xml") == std::string::npos; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a few frames
  kill(game, SIGTERM);  // what the desktop sends when the session closes the window
  int status = 0;
  // Waits until the game has ended, so the log and window.json are read only after its last write.
  ASSERT_EQ(waitpid(game, &status, 0), game);
  const std::string console = readText(log);
  // A game that SIGTERM simply killed would not count as exited; it has to catch the signal and
  // close with status 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << console;
  EXPECT_NE(console.find("language_tr.xml"), std::string::npos) << console;
  for (const char* problem : {"not found", "ERROR", "could not", "Could not"})
    EXPECT_EQ(console.find(problem), std::string::npos) << console;
  EXPECT_TRUE(fs::is_regular_file(data / "stillo2" / "window.json"));
}
