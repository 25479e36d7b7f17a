// open_address: shows a web page, or a page shipped in the resource folder, in the system's
// browser.
//
// Two kinds of address are accepted and nothing else: an "http://" or "https://" URL made only
// of the characters URLs may hold, and a file inside the resource folder, named relative to it
// or by an absolute path. A file name is resolved with its symbolic links, so neither ".." nor
// a link can lead out of the folder, and it must be an existing regular file. The browser is
// started directly ("xdg-open" with the address as its one argument, found on PATH), never
// through a shell, so no character of the address is interpreted by one. A refused address or
// a failed start prints one console line and returns false.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Starts a program with these arguments (the first is the program) without waiting for it;
// false when it could not be started.
using ProgramLauncher = std::function<bool(const std::vector<std::string>& arguments)>;

// fork and execvp, detached so that the game never waits for the browser or reaps it.
bool launchDetachedProgram(const std::vector<std::string>& arguments);

// What the browser is given for an address: the URL as it is, or the canonical path of the
// file; nothing when the address is refused.
std::optional<std::string> browserAddress(std::string_view address, const std::filesystem::path& resourceFolder);

bool openAddress(std::string_view address, const std::filesystem::path& resourceFolder,
                 const ProgramLauncher& launch = launchDetachedProgram);

}  // namespace platform
