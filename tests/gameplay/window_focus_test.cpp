// A desktop window put aside pauses a running prison as a phone app sent away does, and the
// mouse cursor keeps out of the way only while a prison is played.
#include <gtest/gtest.h>

#include <SDL.h>

#include "gameplay_scene.h"
#include "platform/input/input.h"

TEST(WindowFocus, LeavingTheWindowPausesPlayAndTheIdleCursorHidesOnlyDuringPlay) {
  GameplayScene scene;
  GameContext& game = scene.game;
  platform::Input& input = scene.host().input();
  auto now = [&] { return scene.host().runtime().now(); };
  ASSERT_TRUE(scene.play(1, 1));
  input.key("back", platform::KeyPhase::down);  // closes the tip
  input.key("back", platform::KeyPhase::up);
  scene.runFrames(2);
  ASSERT_FALSE(game.appState.gamePaused);
  scene.runFrames(121);  // two seconds without the mouse moving
  EXPECT_FALSE(input.cursorShown(now()));

  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.handleSdlEvent(e, scene.host().viewport(), 1, now());
  scene.runFrames(1);
  EXPECT_TRUE(game.appState.gamePaused);
  EXPECT_EQ(game.appState.userIsViewing, "GAME_PAUSE");
  EXPECT_TRUE(input.cursorShown(now())) << "a paused prison shows the cursor";

  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  input.handleSdlEvent(e, scene.host().viewport(), 1, now());
  scene.runFrames(1);
  EXPECT_TRUE(game.appState.gamePaused) << "coming back leaves the pause for the player to end";
}
