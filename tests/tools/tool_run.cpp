#include "tool_run.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace tooltest {

namespace {

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

}  // namespace

ToolResult runTool(const std::string& tool, const std::vector<std::string>& arguments) {
    std::string command = quoted(std::string(STILLO_BIN_DIR) + "/" + tool);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += " 2>&1";
    ToolResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

ScratchDir::ScratchDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() / ("stillo-tools-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::pair<int, int> pngSize(const std::filesystem::path& path) {
    std::string bytes = readFile(path);
    if (bytes.size() < 24) return {0, 0};
    auto word = [&](size_t at) {
        return (int(uint8_t(bytes[at])) << 24) | (int(uint8_t(bytes[at + 1])) << 16) | (int(uint8_t(bytes[at + 2])) << 8) | int(uint8_t(bytes[at + 3]));
    };
    return {word(16), word(20)};
}

std::filesystem::path fixture(const std::string& relative) { return std::filesystem::path(STILLO_TEST_DIR) / "tools" / "fixtures" / relative; }

ToolResult buildSample(const std::filesystem::path& dir, const std::vector<std::filesystem::path>& levelSources) {
    ToolResult packed = runTool("sheet_packer", {fixture("sheets/RV_Sample").string(), (dir / "images").string()});
    if (packed.status != 0) return packed;
    for (const auto& source : levelSources) {
        ToolResult compiled = runTool("level_compiler", {source.string(), (dir / "levels").string(), (dir / "images").string()});
        if (compiled.status != 0) return compiled;
    }
    return packed;
}

}  // namespace tooltest
