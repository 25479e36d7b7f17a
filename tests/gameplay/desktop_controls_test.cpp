// Keys and a game controller drive the cell, the stillo buttons and the pause the way a finger
// does, and only when a finger could.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/alerts.h"
#include "game/characters.h"
#include "game/game_access.h"
#include "game/rotation.h"
#include "gameplay_scene.h"
#include "platform/input/input.h"

namespace {

void key(GameplayScene& scene, const char* name, bool down) {
  scene.host().input().key(name, down ? platform::KeyPhase::down : platform::KeyPhase::up);
}

void controllerButton(GameplayScene& scene, Uint8 button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = button;
  scene.host().input().handleSdlEvent(e, scene.host().viewport(), 1, 0);
}

// SDL reports an axis from -32768 to 32767; here negative values turn the same way as the left
// keys and 0 is the stick at rest.
void stick(GameplayScene& scene, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = value;
  scene.host().input().handleSdlEvent(e, scene.host().viewport(), 1, 0);
}

TEST(DesktopControls, KeysAndTheControllerTurnPressAndPause) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(scene.play(1, 1));
  key(scene, "right", true);
  scene.runFrames(10);
  EXPECT_EQ(levelAngle(game), 0) << "no turning while the tip is shown";
  key(scene, "back", true);
  key(scene, "back", false);  // closes the tip: it counts as closed
  ASSERT_TRUE(game.appState.startTimerNow);
  scene.runFrames(10);
  // A held key turns the level 3 degrees a frame, so 10 frames make 30.
  EXPECT_DOUBLE_EQ(levelAngle(game), 30);
  key(scene, "right", false);
  key(scene, "a", true);
  scene.runFrames(4);
  key(scene, "a", false);
  // Four frames the other way: 30 - 4 * 3 = 18.
  EXPECT_DOUBLE_EQ(levelAngle(game), 18);
  stick(scene, -30000);
  scene.runFrames(2);
  stick(scene, 0);
  controllerButton(scene, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  scene.runFrames(1);
  controllerButton(scene, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
  scene.runFrames(3);
  // Two frames of stick take 18 down to 12 and one frame of the shoulder button brings it to 15;
  // three more frames with nothing held leave it there.
  EXPECT_DOUBLE_EQ(levelAngle(game), 15);
  const platform::Vec2 g = gravityForAngle(15);
  EXPECT_EQ(physicsOf(game)->gravity(), g);

  ASSERT_TRUE(scene.runUntil([&] { return characterIsAwake(game, Who::hero); }));
  key(scene, "space", true);
  EXPECT_TRUE(game.gameState.stilloButtonDown);
  key(scene, "space", false);
  // A press toggles the hold: letting go of the space bar left it on, and the next press ends it,
  // even from another device. Press and release together count as one stillo.
  controllerButton(scene, SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_FALSE(game.gameState.stilloButtonDown) << "a second press releases";
  EXPECT_EQ(game.appState.noOfStillosForLevel, 1);

  key(scene, "p", true);
  EXPECT_TRUE(game.appState.gamePaused);
  key(scene, "left", true);
  scene.runFrames(5);
  EXPECT_DOUBLE_EQ(levelAngle(game), 15) << "paused: the keys turn nothing";
  // Let go before play resumes, or the held key would turn the level again.
  key(scene, "left", false);
  controllerButton(scene, SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_FALSE(game.appState.gamePaused);
  // The key that closed the tip earlier pauses here, because now no tip is open and the level
  // runs.
  key(scene, "back", true);
  key(scene, "back", false);
  EXPECT_TRUE(game.appState.gamePaused) << "the back key pauses a running level";
}

}  // namespace
