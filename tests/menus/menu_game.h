// A whole game on a headless host over the built resources, run up to its main menu: the
// screens are driven by taps on their buttons and by frames of the virtual clock.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_context.h"
#include "app/start_game.h"
#include "loader/nodes/sprite.h"
#include "menus/menu_texts.h"
#include "menus/screen_table.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/runtime/runtime.h"
#include "platform/text/text.h"

class MenuGame {
  // The host outlives the game: the game's loaders and listeners let go of its engine first.
  std::filesystem::path documents_;
  std::unique_ptr<platform::Host> host_;

 public:
  // `switches` are the build's; `storedSettings` the settings file the game finds at its start.
  explicit MenuGame(const std::string& name, const BuildSwitches& switches = {}, const std::string& storedSettings = "")
      : documents_(std::filesystem::path(testing::TempDir()) / ("menus_" + name)) {
    std::filesystem::remove_all(documents_);
    std::filesystem::create_directories(documents_);
    if (!storedSettings.empty()) std::ofstream(documents_ / "settings.json") << storedSettings;
    game.switches = switches;
    game.device.language = "en";
    platform::HostOptions options;
    options.window = false;
    options.clock = platform::ClockMode::virtualTime;
    options.resourceFolder = STILLO_ASSETS_DIR;
    options.documentsFolder = documents_;
    host_ = std::make_unique<platform::Host>(options);
    installScreenCalls(game);
    startGame(game, host_->engine());
    host_->input().system(platform::SystemEventType::applicationStart);
    runUntilViewing("MENU_MAIN");
  }
  ~MenuGame() { stopGame(game); }
  MenuGame(const MenuGame&) = delete;
  MenuGame& operator=(const MenuGame&) = delete;

  void runSeconds(double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) host_->runtime().runFrame();
  }
  // Runs until the screen has the input (at most ten seconds).
  void runUntilViewing(const std::string& screen) {
    for (int frame = 0; frame < 600 && game.appState.userIsViewing != screen; ++frame) host_->runtime().runFrame();
    ASSERT_EQ(game.appState.userIsViewing.value_or("none"), screen);
  }
  void touchBegan(double x, double y) {
    host_->input().touch(platform::TouchPhase::began, x, y, 0, host_->runtime().now());
  }
  void tap(double x, double y) {
    touchBegan(x, y);
    host_->runtime().runFrame();
    host_->input().touch(platform::TouchPhase::ended, x, y, 0, host_->runtime().now());
    host_->runtime().runFrame();
  }
  void key(const char* name) {
    host_->input().key(name, platform::KeyPhase::down);
    host_->input().key(name, platform::KeyPhase::up);
    host_->runtime().runFrame();
  }
  platform::Audio& audio() { return *host_->engine().audio; }

  // The button of a screen's table with that unique name.
  MenuButton& button(std::vector<MenuButton>& table, std::string_view name) {
    for (MenuButton& b : table)
      if (buttonName(b) == name) return b;
    ADD_FAILURE() << "no button " << name;
    return table.front();
  }
  static std::string text(platform::ObjectHandle handle) {
    const auto* t = platform::resolveAs<platform::Text>(handle);
    return t ? t->text() : "<none>";
  }
  // Where a button is on the resting screen (its layer is anchored at the hub).
  platform::Point restingPlace(const MenuButton& button) const {
    const platform::DisplayObject* sprite = platform::resolve(button.sprite);
    return sprite ? platform::Point{sprite->x() + 160, sprite->y() + game.appState.wheelHubDistance}
                  : platform::Point{};
  }
  void press(std::vector<MenuButton>& table, std::string_view name) {
    const platform::Point at = restingPlace(button(table, name));
    tap(at.x, at.y);
  }

  GameContext game;
};
