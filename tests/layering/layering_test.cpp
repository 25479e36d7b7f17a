// Each layer of src/ includes only the layers below it: platform < loader < app < effects <
// game < menus. A file that reaches up would make the lower library depend on the higher.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest layer first: the position in this array is the rank that both checks compare.
constexpr std::array<const char*, 6> kLayers{"platform", "loader", "app", "effects", "game", "menus"};

// A folder that isn't a layer gets -1, below platform's 0, so including from it never counts as
// reaching up.
int rankOf(const std::string& layer) {
  const auto it = std::find(kLayers.begin(), kLayers.end(), layer);
  return it == kLayers.end() ? -1 : static_cast<int>(it - kLayers.begin());
}

// "file:line includes X" for every include of a higher layer below `root`.
std::vector<std::string> upwardIncludes(const fs::path& root) {
  // Captures the first folder of a quoted include. Includes in angle brackets, or without a
  // folder, don't match and are passed over.
  static const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/)");
  std::vector<std::string> found;
  for (const char* layer : kLayers) {
    const fs::path folder = root / layer;
    // The scratch trees hold only some of the layers, and the directory iterator would throw on a
    // missing folder.
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        // For a file in loader, rank 1, an include of "app/d.h" has rank 2 and is reported, while
        // "platform/a.h" has rank 0 and passes. The same layer passes too, since the comparison is
        // strict.
        if (std::regex_search(line, m, include) && rankOf(m[1]) > rankOf(layer))
          found.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(number) + " includes " +
                          m[1].str());
      }
    }
  }
  return found;
}

// "file:line includes X" for every include in the game's layers (app and above) of a platform
// internal header or of SDL or Box2D directly: the game sees the platform's front only.
std::vector<std::string> engineInternalsIncluded(const fs::path& root) {
  // The outer group holds the whole path for the report. SDL is matched as a prefix, so
  // SDL_image.h is caught as well as SDL.h; a platform header matches only with an internal folder
  // right below its part, so platform/audio/audio.h passes.
  static const std::regex include(R"(^\s*#\s*include\s*[<"]((SDL|box2d/|platform/[a-z_]+/internal/)[^>"]*)[>"])");
  std::vector<std::string> found;
  for (const char* layer : kLayers) {
    const fs::path folder = root / layer;
    // Skips platform and loader, ranks 0 and 1, which may use the engine directly.
    if (rankOf(layer) < rankOf("app") || !fs::is_directory(folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (std::regex_search(line, m, include))
          found.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(number) + " includes " +
                          m[1].str());
      }
    }
  }
  return found;
}

// A throwaway source tree for trying the checks on known files. The folder is cleared before use
// as well as after, since leftovers of an interrupted run would add findings. The path is fixed,
// so only one tree may exist at a time.
struct ScratchTree {
  fs::path root = fs::path(testing::TempDir()) / "layering_tree";
  ScratchTree() { fs::remove_all(root); }
  ~ScratchTree() { fs::remove_all(root); }
  // Creates the folders on the way; the temporary stream closes at once, so the text is on disk
  // when a check reads it.
  void write(const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  }
};

TEST(Layering, NoLayerIncludesAHigherOne) {
  const std::vector<std::string> found = upwardIncludes(fs::path(STILLO_TEST_DIR) / ".." / "src");
  std::string list;
  // Joins the findings so that a failure names each offending file and line.
  for (const std::string& f : found) list += f + "\n";
  EXPECT_TRUE(found.empty()) << list;
}

TEST(Layering, TheGameSeesNoEngineInternals) {
  const std::vector<std::string> found = engineInternalsIncluded(fs::path(STILLO_TEST_DIR) / ".." / "src");
  std::string list;
  for (const std::string& f : found) list += f + "\n";
  EXPECT_TRUE(found.empty()) << list;
}

TEST(Layering, TheInternalsCheckSeesTheGameLayersOnly) {
  ScratchTree tree;
  // Both lines would be findings in a game layer; in platform they must be ignored, as must the
  // SDL include in loader.
  tree.write("platform/physics/a.cpp", "#include <box2d/box2d.h>\n#include \"platform/physics/internal/b.h\"\n");
  tree.write("loader/c.cpp", "#include <SDL.h>\n");
  tree.write("app/d.cpp", "#include <SDL.h>\n#include \"platform/audio/audio.h\"\n");
  tree.write("game/e.h", "#include \"platform/physics/internal/physics_body.h\"\n");
  tree.write("menus/f.cpp", "#include <box2d/b2_math.h>\n#include <vector>\n");
  tree.write("effects/g.cpp", "#include <SDL_image.h>\n");
  std::vector<std::string> found = engineInternalsIncluded(tree.root);
  // Sorted by path so that the comparison doesn't depend on the order in which the folders are
  // walked.
  std::sort(found.begin(), found.end());
  const std::vector<std::string> expected{"app/d.cpp:1 includes SDL.h", "effects/g.cpp:1 includes SDL_image.h",
                                          "game/e.h:1 includes platform/physics/internal/physics_body.h",
                                          "menus/f.cpp:1 includes box2d/b2_math.h"};
  EXPECT_EQ(found, expected);
}

TEST(Layering, TheCheckSeesUpwardIncludesOnly) {
  ScratchTree tree;
  tree.write("platform/a.cpp", "#include \"platform/b.h\"\n#include <vector>\n");
  tree.write("loader/nodes/c.cpp", "#include \"platform/a.h\"\n  #  include \"app/d.h\"\n");
  tree.write("app/e.h", "#include \"loader/x.h\"\n#include \"menus/m.h\"\n");
  tree.write("menus/f.cpp", "#include \"game/g.h\"\n");
  const std::vector<std::string> found = upwardIncludes(tree.root);
  // Needs no sorting: the layers are walked in the order of kLayers, loader before app, and each
  // has a single finding. The include of game from menus points down and is absent.
  const std::vector<std::string> expected{"loader/nodes/c.cpp:2 includes app", "app/e.h:2 includes menus"};
  EXPECT_EQ(found, expected);
}

}  // namespace
