// The whole game on a headless host with a virtual clock, the shipped resources and a fresh
// documents folder per test, started as the game starts.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_context.h"
#include "app/start_game.h"
#include "menus/screen_table.h"
#include "platform/display/display.h"
#include "platform/host/host.h"

class StartedGame : public ::testing::Test {
 protected:
  // Frames the designed delays give: steps B … G after 200, 100, 200, 200 + 200 + 200
  // (background), 200 and 200 ms, and the main menu's turn (0.3 s delay + 0.7 s).
  static constexpr std::uint64_t kMainMenuShownFrame = 150;

  void SetUp() override {
    documents_ =
        std::filesystem::path(::testing::TempDir()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(documents_);
    std::filesystem::create_directories(documents_);
  }
  void TearDown() override {
    if (game_) stopGame(*game_);
    game_.reset();
    host_.reset();
    std::filesystem::remove_all(documents_);
  }

  void writeSettings(const std::string& json) { std::ofstream(documents_ / "settings.json") << json; }

  // `prepare` runs on the fresh context before it starts (device language, build switches).
  template <class Prepare>
  void start(Prepare&& prepare) {
    if (game_) stopGame(*game_);
    game_.reset();
    host_.reset();  // one audio device at a time
    platform::HostOptions options;
    options.window = false;
    options.clock = platform::ClockMode::virtualTime;
    options.resourceFolder = STILLO_ASSETS_DIR;
    options.documentsFolder = documents_;
    host_ = std::make_unique<platform::Host>(options);
    ASSERT_TRUE(host_->ok());
    game_ = std::make_unique<GameContext>();
    game_->device.language = "en";
    prepare(*game_);
    installScreenCalls(*game_);
    startGame(*game_, host_->engine());
  }
  void start() {
    start([](GameContext&) {});
  }

  // Runs frames until the clock's frame number reaches `frame` (the frame about to run).
  void runUntil(std::uint64_t frame) {
    while (host_->runtime().clock().frame() < frame) host_->runtime().runFrame();
  }
  // Runs `count` frames.
  void run(std::uint64_t count) { runUntil(frame() + count); }
  std::uint64_t frame() const { return host_->runtime().clock().frame(); }

  std::string viewing() const { return game_->appState.userIsViewing.value_or("none"); }

  // Where a display object's centre is on screen.
  static platform::Point centreOf(platform::ObjectHandle handle) {
    const platform::DisplayObject* object = platform::resolve(handle);
    EXPECT_NE(object, nullptr);
    if (!object) return {};
    const platform::LocalBox box = object->localBox();
    return object->localToContent({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
  }

  // Touches and keys arrive before the frame about to run, as input does.
  void tap(platform::Point at) {
    host_->input().touch(platform::TouchPhase::began, at.x, at.y, 0, host_->runtime().now());
    run(1);
    host_->input().touch(platform::TouchPhase::ended, at.x, at.y, 0, host_->runtime().now());
  }
  void backKey() {
    host_->input().key("back", platform::KeyPhase::down);
    host_->input().key("back", platform::KeyPhase::up);
  }

  std::filesystem::path documents_;
  std::unique_ptr<platform::Host> host_;
  std::unique_ptr<GameContext> game_;
};
