/*
 * Reads whole files and replaces them by way of a temporary file. The order is what protects the
 * old contents: write, fsync and close the temporary file, rename it over the target, then sync
 * the folder. A step that fails before the rename takes effect fills `error` and leaves the target
 * as it was.
 */
#include "platform/files/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

std::string describe(std::string_view what, const std::filesystem::path& path, int error) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

bool writeAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    // write may take only part of the data, so the loop drops what was written and goes on with
    // the rest; a call interrupted by a signal is repeated.
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail.
void syncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) return std::nullopt;
  // An empty file comes back as an empty string, not as nothing.
  return std::move(contents).str();
}

std::optional<std::filesystem::path> writeTemporaryBeside(const std::filesystem::path& path, std::string_view contents,
                                                          std::string& error) {
  std::error_code folderError;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), folderError);
  if (folderError) {
    error = "cannot create " + path.parent_path().string() + ": " + folderError.message();
    return std::nullopt;
  }
  std::filesystem::path temporary = path;
  // Staying in the target's folder keeps both names on one file system, which rename requires.
  temporary += ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = describe("cannot open", temporary, errno);
    return std::nullopt;
  }
  const bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
  // Saved before close, which may overwrite errno; the message below needs the error of the step
  // that failed first.
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    error = describe("cannot write", temporary, written ? errno : writeError);
    std::remove(temporary.c_str());
    return std::nullopt;
  }
  return temporary;
}

bool moveTemporaryOver(const std::filesystem::path& temporary, const std::filesystem::path& path, std::string& error) {
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = describe("cannot replace", path, errno);
    // Removed only after the message is built, since remove may change errno.
    std::remove(temporary.c_str());
    return false;
  }
  syncFolder(path.parent_path());
  return true;
}

bool replaceFile(const std::filesystem::path& path, std::string_view contents, std::string& error) {
  const auto temporary = writeTemporaryBeside(path, contents, error);
  return temporary && moveTemporaryOver(*temporary, path, error);
}

}  // namespace platform
