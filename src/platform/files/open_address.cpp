/*
 * Opens a web address or a shipped resource file in the user's browser. openAddress has
 * browserAddress check the text and turn it into a target, then hands the program name and target
 * to the launcher as separate arguments. launchDetachedProgram starts such a program through two
 * forks and learns from a pipe whether the exec worked.
 */
#include "platform/files/open_address.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/runtime/console.h"

namespace platform {
namespace {

constexpr const char* kBrowserProgram = "xdg-open";

bool isUrlCharacter(unsigned char c) {
  // Unreserved and reserved characters and the percent sign; no spaces, quotes or controls.
  if (std::isalnum(c)) return true;
  // strchr also matches the terminating zero of its list, so a zero character has to be ruled out
  // separately.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

bool isWebAddress(std::string_view address) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (address.size() > scheme.size() && address.substr(0, scheme.size()) == scheme)
      return std::all_of(address.begin(), address.end(),
                         [](char c) { return isUrlCharacter(static_cast<unsigned char>(c)); });
  }
  return false;
}

bool isInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
  // Compares whole path components, not text: /a/res does not contain /a/resources/x. The folder
  // itself does not count as inside. Both paths must be canonical, or a ".." could pass as an
  // ordinary component.
  auto [folderEnd, fileAt] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
  return folderEnd == folder.end() && fileAt != file.end();
}

std::optional<std::string> resourceFile(std::string_view address, const std::filesystem::path& resourceFolder) {
  // A zero character would end the path early when it reaches the system as a C string.
  if (address.empty() || address.find('\0') != std::string_view::npos) return std::nullopt;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::canonical(resourceFolder, error);
  if (error) return std::nullopt;
  // Resolves ".." and symbolic links before the inside check and fails if the file does not exist.
  // An absolute address replaces `folder` in the join, so it too must pass that check.
  const std::filesystem::path file = std::filesystem::canonical(folder / std::filesystem::path(address), error);
  if (error || !isInside(file, folder) || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return file.string();
}

}  // namespace

std::optional<std::string> browserAddress(std::string_view address, const std::filesystem::path& resourceFolder) {
  if (isWebAddress(address)) return std::string(address);
  return resourceFile(address, resourceFolder);
}

bool openAddress(std::string_view address, const std::filesystem::path& resourceFolder, const ProgramLauncher& launch) {
  const std::optional<std::string> target = browserAddress(address, resourceFolder);
  if (!target) {
    console("Address not opened (not a web address or a file of the resources): " + std::string(address));
    return false;
  }
  if (!launch({kBrowserProgram, *target})) {
    console("Could not start the browser for " + *target);
    return false;
  }
  return true;
}

bool launchDetachedProgram(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  // Everything the children use is prepared before fork: after it only exec, write and _exit.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // The grandchild reports a failed exec through the pipe; a successful exec closes it empty.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    close(report[0]);
    // A session of its own detaches the program from the caller's terminal.
    setsid();
    const pid_t program = fork();
    if (program == 0) execvp(argv[0], argv.data());
    // The middle process exits at once, so the caller can reap it without waiting for the program,
    // which is then no longer its child.
    if (program > 0) _exit(0);
    const int failure = errno;  // the failed exec or fork
    [[maybe_unused]] ssize_t written = write(report[1], &failure, sizeof failure);
    _exit(127);
  }
  // With the caller's own write end open, the read below would never see the end of the pipe.
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int failure = 0;
  ssize_t got;
  while ((got = read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  // Zero bytes mean the exec closed the pipe; an error number in it means the exec or second fork
  // failed.
  return got == 0;
}

}  // namespace platform
