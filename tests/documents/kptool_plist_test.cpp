// kptool plist: the tree on standard output and the reader's lines on standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "fixture_path.h"

namespace {

// status is the exit code, or -1 when the pipe did not open or the process did not exit normally.
struct ToolRun {
  int status;
  std::string out, err;
};

// A file that cannot be opened gives an empty string, not an error.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// popen hands back standard output alone, so standard error goes to a file, which is read after
// pclose has waited for the process to finish. The single quotes keep paths with blanks in one
// piece.
ToolRun kptool(const std::string& arguments) {
  const std::string errPath = testing::TempDir() + "kptool_stderr.txt";
  const std::string command = "'" + std::string(STILLO_BIN_DIR) + "/kptool' " + arguments + " 2>'" + errPath + "'";
  ToolRun run{};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "", ""};
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = slurp(errPath);
  return run;
}

TEST(KptoolPlist, PrintsTheTreeAsJsonAndTheMessagesApart) {
  const ToolRun run = kptool("plist '" + fixturePath("small.pkps") + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, slurp(fixturePath("small.json")));
  // A complaint about the document is no failure: the status stays 0 and the text stays out of the
  // JSON.
  EXPECT_EQ(run.err, "ERROR: Can't have end of dict in an array.\n");

  const ToolRun named = kptool("--resources '" + fixturesDir() + "' plist small.pkps");
  EXPECT_EQ(named.status, 0);
  EXPECT_EQ(named.out, run.out);
}

// Status 1 stands for a file that cannot be read, 2 for a call that is itself wrong: no file name,
// no command, or a command that is not known.
TEST(KptoolPlist, BadCallsFailWithoutOutput) {
  const struct {
    std::string arguments;
    int status;
  } cases[] = {
      {"plist '" + fixturePath("no_such_file.pkps") + "'", 1},
      {"plist", 2},
      {"", 2},
      {"unknown", 2},
  };
  for (const auto& c : cases) {
    const ToolRun run = kptool(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_NE(run.err, "") << c.arguments;
  }
}

}  // namespace
