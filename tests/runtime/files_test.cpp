/*
 * Checks where the program looks for its folders and how it replaces a file without losing the old
 * contents. The folder tests steer the lookup through environment variables, which are put back
 * afterwards. The replacement tests work in a scratch folder of their own and force failures at
 * different steps. After each failure that had an old file to lose, they read it back to see that
 * it is unchanged.
 */
#include "platform/files/file_io.h"
#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// The process id and the test's name make the path, so test programs running side by side do not
// share a folder. It is emptied before use because a process id can come round again after a run
// that never cleaned up.
class Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("stillo-runtime-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

// Sets an environment variable for one scope.
class Environment {
 public:
  // The old value is copied into a string before the change, because the pointer from getenv may
  // not survive a later setenv. A null value removes the variable, which is a different case from
  // setting it to "".
  Environment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  // Removes the variable if it was not set before, instead of leaving it behind empty.
  ~Environment() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(Files, DocumentsFolderFollowsXdgDataHome) {
  // Fixes HOME for the whole test so that the fallback paths in the table do not depend on who
  // runs it.
  Environment home("HOME", "/home/player");
  struct Case {
    const char* xdgDataHome;
    const char* folder;
  } cases[] = {
      {"/data/player", "/data/player/stillo2"},
      {nullptr, "/home/player/.local/share/stillo2"},
      {"", "/home/player/.local/share/stillo2"},
      {"relative/path", "/home/player/.local/share/stillo2"},  // not absolute: ignored
  };
  for (const Case& c : cases) {
    // Made anew for each case and undone at the end of the turn, so no case sees the value of the
    // one before.
    Environment xdg("XDG_DATA_HOME", c.xdgDataHome);
    EXPECT_EQ(platform::Files::standardDocumentsFolder(), fs::path(c.folder))
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
  }
}

TEST(Files, ResourcesComeFromTheBuildsAssetsOrTheInstalledShareFolder) {
  // Test executables live in the build's bin folder, like the game.
  const fs::path bin(STILLO_BIN_DIR);
  // Follows the same choice as the lookup under test: the assets folder next to bin if it exists,
  // otherwise the share folder.
  const fs::path expected = fs::is_directory(bin / ".." / "assets")
                                ? (bin / ".." / "assets").lexically_normal()
                                : (bin / ".." / "share" / "stillo2").lexically_normal();
  // Both sides are resolved, so links or ".." in either path do not matter. The weak form also
  // accepts a path that does not exist.
  EXPECT_EQ(fs::weakly_canonical(platform::Files::standardResourceFolder()),
            fs::weakly_canonical(expected));
  // Relative folders are taken from the working folder once, so later joins cannot repeat them.
  const platform::Files files("res", "docs");
  EXPECT_EQ(files.resourcePath("images/a.png"), fs::current_path() / "res/images/a.png");
  EXPECT_EQ(files.documentPath("settings.json"), fs::current_path() / "docs/settings.json");
}

TEST_F(Folder, ReplacingAFileCreatesItsFolderAndLeavesNoTemporaryBehind) {
  const fs::path file = root_ / "new" / "folder" / "settings.json";
  std::string error;
  ASSERT_TRUE(platform::replaceFile(file, "first", error)) << error;
  ASSERT_TRUE(platform::replaceFile(file, "second", error)) << error;
  EXPECT_EQ(platform::readFile(file), "second");
  // Counts the entries in the folder: the one left must be settings.json itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
  EXPECT_EQ(platform::readFile(root_ / "missing"), std::nullopt);
}

TEST_F(Folder, AReplacementStoppedBeforeTheRenameLeavesTheOldFileWhole) {
  const fs::path file = root_ / "settings.json";
  std::string error;
  ASSERT_TRUE(platform::replaceFile(file, "old contents", error));
  // The process dies after writing the temporary file: the rename never happens.
  ASSERT_TRUE(platform::writeTemporaryBeside(file, "new contents", error));
  EXPECT_EQ(platform::readFile(file), "old contents");
  // The next replacement overwrites the leftover temporary and succeeds.
  ASSERT_TRUE(platform::replaceFile(file, "newer contents", error)) << error;
  EXPECT_EQ(platform::readFile(file), "newer contents");
}

TEST_F(Folder, AFailedReplacementSaysWhyAndKeepsTheOldFile) {
  const fs::path file = root_ / "settings.json";
  std::string error;
  ASSERT_TRUE(platform::replaceFile(file, "old contents", error));
  // A folder takes the name of the temporary file, which is the file's own name with ".tmp" added,
  // so opening it for writing fails.
  fs::create_directory(root_ / "settings.json.tmp");  // the temporary cannot be opened
  EXPECT_FALSE(platform::replaceFile(file, "new contents", error));
  EXPECT_NE(error.find("settings.json.tmp"), std::string::npos) << error;
  EXPECT_EQ(platform::readFile(file), "old contents");

  std::ofstream(root_ / "plain-file") << "x";  // a folder that is a file cannot be created
  EXPECT_FALSE(platform::replaceFile(root_ / "plain-file" / "settings.json", "data", error));
}
