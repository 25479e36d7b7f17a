// A headless game over the built resources, with extra prisons written on the fly from the shipped
// ones (a resource folder of links plus the variants), started up to its main menu, and helpers
// to start a prison and run frames.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "app/game_context.h"
#include "app/start_game.h"
#include "game/level_files.h"
#include "menus/comics.h"
#include "menus/screen_table.h"
#include "platform/host/host.h"
#include "platform/runtime/console.h"

inline const std::filesystem::path shippedAssets = STILLO_ASSETS_DIR;

inline std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The shipped document with each `from` replaced by its `to` (each must occur).
inline std::string editedLevel(const std::string& shipped,
                               const std::vector<std::pair<std::string, std::string>>& edits) {
  std::string text = readText(shippedAssets / "levels" / shipped);
  for (const auto& [from, to] : edits) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " not in " << shipped;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

class GameplayScene {
 public:
  // `extraLevels`: file name to document text, added to the shipped levels.
  explicit GameplayScene(const std::map<std::string, std::string>& extraLevels = {})
      : root_(std::filesystem::path(testing::TempDir()) / ("gameplay_" + std::to_string(count()++))) {
    std::filesystem::remove_all(root_);
    const auto resources = root_ / "resources";
    std::filesystem::create_directories(resources / "levels");
    std::filesystem::create_directories(root_ / "documents");
    for (const auto& entry : std::filesystem::directory_iterator(shippedAssets))
      if (entry.path().filename() != "levels")
        std::filesystem::create_symlink(entry.path(), resources / entry.path().filename());
    for (const auto& entry : std::filesystem::directory_iterator(shippedAssets / "levels"))
      std::filesystem::create_symlink(entry.path(), resources / "levels" / entry.path().filename());
    for (const auto& [name, text] : extraLevels) {
      std::filesystem::remove(resources / "levels" / name);
      std::ofstream(resources / "levels" / name, std::ios::binary) << text;
    }
    platform::HostOptions options;
    options.window = false;
    options.clock = platform::ClockMode::virtualTime;
    options.resourceFolder = resources;
    options.documentsFolder = root_ / "documents";
    host_ = std::make_unique<platform::Host>(options);
    installScreenCalls(game);
    startGame(game, host_->engine());
    // Start-up has ended when the main menu has the input.
    runUntil([this] { return game.appState.userIsViewing.has_value(); });
  }
  ~GameplayScene() {
    stopGame(game);
    host_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  void runFrames(int n) {
    for (int i = 0; i < n; ++i) host_->runtime().stepLogic();
  }
  // Runs until `done` or `limit` frames; true when done.
  bool runUntil(const std::function<bool()>& done, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      runFrames(1);
    }
    return done();
  }
  // Starts the prison, reads its comic panels and runs until play starts (and a tip is on
  // screen, if it has one).
  bool play(int world, int level) {
    startPrison(game, world, level);
    return untilPlaying();
  }
  // Runs until play starts, touching every comic panel on the way.
  bool untilPlaying() {
    return runUntil([this] {
      if (game.appState.userIsViewing == "MENU_COMICS") menuNewComicsPanelTouchListener(game);
      return game.appState.gameIsPlayed;
    });
  }
  void tap(double x, double y) {
    host_->input().touch(platform::TouchPhase::began, x, y, 0, host_->runtime().now());
    runFrames(1);
    host_->input().touch(platform::TouchPhase::ended, x, y, 0, host_->runtime().now());
    runFrames(1);
  }
  void touch(platform::TouchPhase phase, double x, double y) {
    host_->input().touch(phase, x, y, 0, host_->runtime().now());
  }
  platform::Host& host() { return *host_; }

  GameContext game;
  platform::ConsoleCapture console;

 private:
  static int& count() {
    static int n = 0;
    return n;
  }
  std::filesystem::path root_;
  std::unique_ptr<platform::Host> host_;
};
