/*
 * Starts the game on a hand-built Engine and checks the state startGame leaves in the GameContext,
 * then how settings reach the disk while frames run. The first test looks at the loaded settings
 * and the display objects behind the menus. The second follows one save through a frame and
 * another through stopGame. The engine holds plain pointers to the runtime, files, stage and
 * physics, so these are declared before the context and outlive it.
 */
#include "app/start_game.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/game_context.h"
#include "app/settings_file.h"
#include "platform/host/engine.h"
#include "platform/files/files.h"
#include "platform/display/group.h"
#include "platform/physics/physics.h"
#include "platform/runtime/runtime.h"
#include "temp_folder.h"

namespace {

// Where a display object's box lands in content coordinates.
platform::LocalBox contentBox(const platform::DisplayObject& object) {
  // Only two opposite corners are mapped, which gives the true box as long as the object is not
  // rotated; a mirrored one would come back with its sides swapped.
  const platform::LocalBox box = object.localBox();
  const platform::Point a = object.localToContent({box.left, box.top});
  const platform::Point b = object.localToContent({box.right, box.bottom});
  return {a.x, a.y, b.x, b.y};
}

}  // namespace

using StartGame = TempFolder;

TEST_F(StartGame, LoadTimeReadsTheSettingsAndBuildsTheMenuBackground) {
  // Has to be written before startGame, which loads the settings from the folder given to Files as
  // its second argument.
  write(root_ / "settings.json", R"({"language": "ja"})");
  platform::Runtime runtime;
  platform::Files files(root_ / "resources", root_);
  platform::Group stage;
  platform::PhysicsWorld physics;
  platform::Engine engine;
  engine.runtime = &runtime;
  engine.files = &files;
  engine.stage = &stage;
  engine.physics = &physics;

  GameContext game;
  game.currentWorld = 3;  // a fresh start replaces whatever the context held
  game.appState.sfxOn = false;
  startGame(game, engine);

  EXPECT_EQ(game.currentWorld, 1);
  EXPECT_TRUE(game.appState.sfxOn);
  EXPECT_EQ(game.settings.loadSetting("language"), "ja");
  EXPECT_EQ(game.settings.settingsPath(), root_ / "settings.json");
  EXPECT_EQ(game.runtime, &runtime);
  EXPECT_FALSE(physics.isRunning());

  auto* menuBGGroup = platform::resolveAs<platform::Group>(game.appState.menuBGGroup);
  // The context keeps handles, not pointers, so the group has to be resolved and checked before
  // use.
  ASSERT_NE(menuBGGroup, nullptr);
  ASSERT_GE(menuBGGroup->numChildren(), 1u);
  // Child 0 is the first in the group, and the background has to be there to lie behind the rest.
  const platform::DisplayObject& background = menuBGGroup->child(0);
  EXPECT_EQ(background.handle(), game.appState.background);
  const platform::LocalBox covered = contentBox(background);
  EXPECT_DOUBLE_EQ(covered.left, 0);
  EXPECT_DOUBLE_EQ(covered.top, 0);
  EXPECT_DOUBLE_EQ(covered.right, 320);
  EXPECT_DOUBLE_EQ(covered.bottom, 480);
  EXPECT_FLOAT_EQ(background.fillColor().g, 208.0f / 255.0f);

  const platform::DisplayObject* blackBG = platform::resolve(game.appState.blackBG);
  ASSERT_NE(blackBG, nullptr);
  EXPECT_EQ(blackBG->parent(), &stage);  // the comic dimmer is not part of the menus' group
  EXPECT_EQ(blackBG->alpha(), 0);
  EXPECT_EQ(blackBG->fillColor(), (platform::Color{0, 0, 0, 1}));
}

TEST_F(StartGame, SettingsSavedDuringAFrameAreWrittenAfterItAndAtTheStop) {
  platform::Runtime runtime;
  platform::Files files(root_ / "resources", root_);
  // No stage or physics is set here, so startGame has to manage with the runtime and files alone.
  platform::Engine engine;
  engine.runtime = &runtime;
  engine.files = &files;
  GameContext game;
  startGame(game, engine);
  const auto onDisk = [&] { return readSettingsFile(root_ / "settings.json").table; };

  bool fileDuringTheFrame = true;
  // Saves from inside the frame and notes whether the file exists at that moment; the flag starts
  // as true, so the check below also fails if this listener never runs.
  runtime.enterFrame.add([&](const platform::FrameEvent&) {
    game.settings.saveSetting("lastWorldPlayed", 2);
    fileDuringTheFrame = std::filesystem::exists(root_ / "settings.json");
    return false;
  });
  runtime.stepLogic();
  EXPECT_FALSE(fileDuringTheFrame);
  EXPECT_FALSE(std::filesystem::exists(root_ / "settings.json"));
  // The queued save is written only once the frame has been drawn, not at the end of the logic
  // step.
  runtime.drawFrame();
  EXPECT_EQ(onDisk(), nlohmann::json({{"lastWorldPlayed", 2}}));

  runtime.enterFrame.clear();
  // No frame runs between this save and the check, so it is stopGame that has to write it.
  game.settings.saveSetting("soundOff", true);
  stopGame(game);
  EXPECT_EQ(onDisk()["soundOff"], true);
  game.settings.saveSetting("language", "ja");  // after the stop a save writes at once
  EXPECT_EQ(onDisk()["language"], "ja");
}
