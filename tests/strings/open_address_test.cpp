/*
 * Checks which addresses browserAddress turns into something a browser may open, and what
 * openAddress and launchDetachedProgram do from there. The fixture builds a small resource folder
 * on disk for each test, with symlinks that lead out of it, so the path rules run against the real
 * file system. openAddress takes its launcher as a function, and the tests pass in one that
 * records or one that fails, so no browser starts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/runtime/console.h"
#include "platform/files/open_address.h"

namespace {

namespace fs = std::filesystem;

// resources/manual/index.html, resources/outside_link.html -> ../outside.html, outside.html
class OpenAddress : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Tests in one process reuse
    // the name, which works because TearDown removes the folder before the next SetUp.
    root_ = fs::path(::testing::TempDir()) / ("open_address_" + std::to_string(getpid()));
    resources_ = root_ / "resources";
    fs::create_directories(resources_ / "manual");
    std::ofstream(resources_ / "manual" / "index.html") << "<html></html>";
    std::ofstream(root_ / "outside.html") << "<html></html>";
    fs::create_symlink(root_ / "outside.html", resources_ / "outside_link.html");
    // The link makes a loop, since root_ contains resources_ again; remove_all deletes links
    // without following them.
    fs::create_directory_symlink(root_, resources_ / "up");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_, resources_;
};

TEST_F(OpenAddress, AcceptsWebAddressesAndFilesInsideTheResources) {
  // Accepted files come back as canonical paths, so the expected page must be canonical too, even
  // where the temp folder is itself reached through a link.
  const std::string page = fs::canonical(resources_ / "manual" / "index.html").string();
  const struct {
    std::string address;
    std::string target;
  } cases[] = {
      {"https://example.org/stillo?lang=de#top", "https://example.org/stillo?lang=de#top"},
      {"http://localhost:8080/a%20b", "http://localhost:8080/a%20b"},
      {"manual/index.html", page},
      {"./manual/../manual/index.html", page},
      {page, page},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::browserAddress(c.address, resources_), c.target) << c.address;
}

TEST_F(OpenAddress, RefusesEverythingElse) {
  // The last entry gives its length, 17 + 1 + 4 = 22, so that the zero byte and what follows it
  // stay in the string.
  const std::string refused[] = {
      "",
      "ftp://example.org/file",
      "javascript:alert(1)",
      "file:///etc/passwd",
      "https://",
      "https://example.org/a b",
      "https://example.org/\"quoted\"",
      "https://example.org/\nsecond",
      "https://example.org/`id`",
      "HTTPS://EXAMPLE.ORG",  // schemes are matched as written
      "-h",
      "../outside.html",
      "manual/../../outside.html",
      "outside_link.html",   // a link that leads out
      "up/outside.html",     // a folder link that leads out
      "manual",              // a folder, not a file
      "manual/missing.html",
      "/etc/passwd",
      std::string("manual/index.html\0.txt", 22),
  };
  for (const std::string& address : refused)
    EXPECT_EQ(platform::browserAddress(address, resources_), std::nullopt) << address;
}

TEST_F(OpenAddress, StartsTheBrowserWithTheAddressAsItsOneArgument) {
  std::vector<std::vector<std::string>> launched;
  const auto recordAndSucceed = [&](const std::vector<std::string>& arguments) {
    launched.push_back(arguments);
    return true;
  };
  EXPECT_TRUE(platform::openAddress("https://example.org/a;b&c", resources_, recordAndSucceed));
  EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.org/a;b&c"}}));

  platform::ConsoleCapture console;
  launched.clear();
  // A refused address must not reach the launcher and leaves one console line; below, an accepted
  // page whose launch fails also leaves one.
  EXPECT_FALSE(platform::openAddress("../outside.html", resources_, recordAndSucceed));
  EXPECT_TRUE(launched.empty());
  EXPECT_EQ(console.lines().size(), 1u);

  console.clear();
  const auto fail = [](const std::vector<std::string>&) { return false; };
  EXPECT_FALSE(platform::openAddress("manual/index.html", resources_, fail));
  EXPECT_EQ(console.lines().size(), 1u);
}

TEST(LaunchDetachedProgram, ReportsWhetherTheProgramCouldBeStarted) {
  EXPECT_TRUE(platform::launchDetachedProgram({"true"}));
  EXPECT_FALSE(platform::launchDetachedProgram({"stillo-no-such-program"}));
  EXPECT_FALSE(platform::launchDetachedProgram({}));
}

}  // namespace
