#include "platform/files/files.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

std::filesystem::path executableFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return std::filesystem::current_path();
  std::filesystem::path folder(base);
  SDL_free(base);
  return folder;
}

std::filesystem::path homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return std::filesystem::current_path();
}

}  // namespace

Files::Files() : Files(standardResourceFolder(), standardDocumentsFolder()) {}

namespace {
// Folders are kept absolute: paths built from them are joined again further down (images,
// fonts), and a relative folder would then be taken twice.
std::filesystem::path absoluteFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (folder.empty() || folder.is_absolute()) return folder;
  auto absolute = std::filesystem::absolute(folder, error);
  return error ? folder : absolute.lexically_normal();
}
}  // namespace

Files::Files(std::filesystem::path resourceFolder, std::filesystem::path documentsFolder)
    : resources_(absoluteFolder(resourceFolder)), documents_(absoluteFolder(documentsFolder)) {}

std::filesystem::path Files::standardResourceFolder() {
  const std::filesystem::path bin = executableFolder();
  std::error_code error;
  if (auto built = bin / ".." / "assets"; std::filesystem::is_directory(built, error)) return built.lexically_normal();
  return (bin / ".." / "share" / "stillo2").lexically_normal();
}

std::filesystem::path Files::standardDocumentsFolder() {
  // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    return std::filesystem::path(data) / "stillo2";
  return homeFolder() / ".local" / "share" / "stillo2";
}

}  // namespace platform
