// Running the content tools from tests: their exit status and what they printed, and a scratch
// folder per test that is removed afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tooltest {

struct ToolResult {
    int status = -1;
    std::string output;  // standard output and standard error
};

ToolResult runTool(const std::string& tool, const std::vector<std::string>& arguments);

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& text);

// Width and height from a PNG file's header.
std::pair<int, int> pngSize(const std::filesystem::path& path);

// Packs the sample sheet and compiles every given level source into images/ and levels/ under dir.
ToolResult buildSample(const std::filesystem::path& dir, const std::vector<std::filesystem::path>& levelSources);

std::filesystem::path fixture(const std::string& relative);

}  // namespace tooltest
