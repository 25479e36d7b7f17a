// files: the two folders the game reads and writes.
// The resource folder holds the shipped content (read only): `assets` beside the build's
// bin folder, or the install prefix's share/stillo2. The documents folder holds what the game
// writes (the settings file): $XDG_DATA_HOME/stillo2, by default ~/.local/share/stillo2. It is
// created only when something is first written into it.
#pragma once
#include <filesystem>
#include <string_view>

namespace platform {

class Files {
 public:
  // The standard folders of this installation and user.
  Files();
  // Given folders (harness, tests).
  Files(std::filesystem::path resourceFolder, std::filesystem::path documentsFolder);

  const std::filesystem::path& resourceFolder() const { return resources_; }
  const std::filesystem::path& documentsFolder() const { return documents_; }

  // A file name (with subfolders, "images/x.png") inside each folder.
  std::filesystem::path resourcePath(std::string_view name) const { return resources_ / name; }
  std::filesystem::path documentPath(std::string_view name) const { return documents_ / name; }

  static std::filesystem::path standardResourceFolder();
  static std::filesystem::path standardDocumentsFolder();

 private:
  std::filesystem::path resources_;
  std::filesystem::path documents_;
};

}  // namespace platform
