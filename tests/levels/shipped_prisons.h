// The prison documents the build shipped, by file name: the playable levels of every world and
// the one preload document per world, loaded through the game's level loader.
#pragma once
#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "../content/content_scene.h"
#include "loader/kappel_loader.h"

namespace prisons {

inline std::vector<std::string> shippedLevelFiles(const std::regex& pattern) {
  std::vector<std::string> names;
  const std::filesystem::path folder = shippedAssets / "levels";
  if (std::filesystem::is_directory(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (std::regex_match(name, pattern)) names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// "Stillo_Lvl_W02_001.pkps", the prisons players enter.
inline std::vector<std::string> shippedLevels() { return shippedLevelFiles(std::regex(R"(Stillo_Lvl_W\d\d_0(?!00)\d\d\.pkps)")); }

// "Stillo_Lvl_W02_000.pkps", kept loaded while its world is played.
inline std::vector<std::string> shippedPreloads() { return shippedLevelFiles(std::regex(R"(Stillo_Lvl_W\d\d_000\.pkps)")); }

// "Stillo_Lvl_W02_" for both kinds.
inline std::string worldPrefix(const std::string& file) { return file.substr(0, std::string("Stillo_Lvl_W02_").size()); }

inline std::string testName(const ::testing::TestParamInfo<std::string>& info) {
  return info.param.substr(0, info.param.size() - std::string(".pkps").size());
}

// A loaded and built document; released at the end of the scope.
struct LoadedPrison {
  explicit LoadedPrison(const std::string& file) : loader(KappelLoader::initWithContentOfFile(file)) {
    if (loader->isLoaded()) loader->instantiateSprites();
  }
  ~LoadedPrison() { loader->release(); }
  LoadedPrison(const LoadedPrison&) = delete;
  LoadedPrison& operator=(const LoadedPrison&) = delete;

  std::unique_ptr<KappelLoader> loader;
};

}  // namespace prisons
