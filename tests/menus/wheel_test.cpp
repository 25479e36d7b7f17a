/*
 * Drives the main menu through presses and back keys, and checks the screen being viewed, the
 * layers' angles and visibility, and what blocks input meanwhile. The fixture starts the game and
 * waits for the main menu, so each test begins with that screen taking input. A test notes the
 * frame number before it triggers a turn and hands it to the turn check, which counts from there,
 * however many frames ran in between. Screen and button state is read from the game context, and
 * display objects are resolved from handles kept there.
 */
#include <optional>
#include <vector>

#include "app/alerts.h"
#include "loader/nodes/sprite.h"
#include "menus/prison_choice.h"
#include "menus/wheel.h"
#include "menus/world_choice.h"
#include "platform/runtime/runtime.h"
#include "started_game.h"

namespace {

// A turn takes 0.3 s of delay and 0.7 s of movement: 60 frames until the new screen has input.
constexpr std::uint64_t kTurnFrames = 60;

class Wheel : public StartedGame {
 protected:
  void SetUp() override {
    StartedGame::SetUp();
    start();
    runUntil(kMainMenuShownFrame + 1);
    ASSERT_EQ(viewing(), "MENU_MAIN");
  }

  // Finds the button by its sprite's unique name and returns its centre on screen. An entry whose
  // handle gives no such sprite is skipped. With no match the test is marked failed but goes on
  // with a default point.
  platform::Point mainButton(std::string_view uniqueName) const {
    for (const MenuButton& button : game_->appState.buttonMenuMainTable)
      if (const auto* sprite = platform::resolveAs<KPSprite>(button.sprite);
          sprite && sprite->kpUniqueName == uniqueName)
        return centreOf(button.sprite);
    ADD_FAILURE() << "no main menu button " << uniqueName;
    return {};
  }

  const platform::DisplayObject& object(platform::ObjectHandle handle) const {
    const platform::DisplayObject* o = platform::resolve(handle);
    EXPECT_NE(o, nullptr);
    return *o;
  }
  double wheelRotation() const { return object(game_->appState.menuWheelMainLayer).rotation(); }

  // Runs the turn begun before frame `from` and checks that nothing has the input until it ends.
  void turn(const char* nowViewing, std::uint64_t from) {
    // The target is an absolute frame, so frames the caller has already run, such as the one
    // inside a tap, count towards the 60. After this the frame numbered from + 60 is still to run,
    // and that one gives the new screen its input.
    runUntil(from + kTurnFrames);
    EXPECT_EQ(viewing(), "none") << "still turning towards " << nowViewing;
    run(1);
    EXPECT_EQ(viewing(), nowViewing);
  }
};

TEST_F(Wheel, ForwardToThePrisonChoiceAndBackTwiceEndsOnTheMainMenuAtRest) {
  std::uint64_t from = frame();
  tap(mainButton("ButtonMenuMainStart"));
  turn("MENU_WORLD", from);
  // Each step forward takes 12 degrees off the wheel: 360 - 12 = 348 here, then 336 at the prison
  // choice. A layer lies at 0 while it is shown, at -12 once passed and at 12 while still ahead.
  EXPECT_DOUBLE_EQ(wheelRotation(), 348);
  EXPECT_DOUBLE_EQ(object(game_->appState.menuChooseWorldMainLayer).rotation(), 0);
  EXPECT_FALSE(object(game_->appState.menuMainMainLayer).isVisible());
  EXPECT_DOUBLE_EQ(object(game_->gameState.myRotatingGearMain).rotation(), -21.5 * 348);
  // At 60 frames a second 0.15 s is nine frames.
  run(9);
  EXPECT_DOUBLE_EQ(object(game_->gameState.myGearBrakeMain).y(), 27.3) << "the brake slid in over 0.15 s";

  // The world buttons' own presses come with their screen; the navigation they make:
  from = frame();
  showMenuChoosePrison(*game_, true);
  hideMenuChooseWorld(*game_, true);
  turn("MENU_PRISON", from);
  EXPECT_DOUBLE_EQ(wheelRotation(), 336);
  EXPECT_DOUBLE_EQ(object(game_->appState.menuChooseWorldMainLayer).rotation(), -12);

  from = frame();
  backKey();
  turn("MENU_WORLD", from);
  EXPECT_DOUBLE_EQ(wheelRotation(), 348);
  from = frame();
  backKey();
  turn("MENU_MAIN", from);
  // The way back must end at exactly 0, not at 360, or the next turn would start from a different
  // angle.
  EXPECT_DOUBLE_EQ(wheelRotation(), 0);
  const platform::DisplayObject& main = object(game_->appState.menuMainMainLayer);
  EXPECT_DOUBLE_EQ(main.rotation(), 0);
  EXPECT_DOUBLE_EQ(main.alpha(), 1);
  EXPECT_TRUE(main.isVisible());
  EXPECT_NEAR(centreOf(game_->appState.menuMainTitleStillo).y, 180, 1e-9) << "the title rests at y 180";
  EXPECT_FALSE(object(game_->appState.menuChooseWorldMainLayer).isVisible());
  EXPECT_DOUBLE_EQ(object(game_->appState.menuChooseWorldMainLayer).rotation(), 12);
  run(30);
  EXPECT_FALSE(object(game_->gameState.myGearBrakeMain).isVisible()) << "the main menu has no brake";
}

TEST_F(Wheel, TheBackKeyDuringATurnDoesNothing) {
  const std::uint64_t from = frame();
  tap(mainButton("ButtonMenuMainSettings"));
  // The tap has run one frame, so the key comes eleven frames in, still within the 0.3 s delay
  // before the movement.
  run(10);
  backKey();
  turn("MENU_SETTINGS", from);
  EXPECT_FALSE(host_->runtime().exitRequested());
  EXPECT_FALSE(object(game_->appState.menuMainMainLayer).isVisible()) << "the main menu did not come back";
}

TEST_F(Wheel, OnlyTheFirstOfTwoPressesWithin200MsActs) {
  platform::DisplayObject& play = *platform::resolve(game_->appState.buttonMenuMainTable.front().sprite);
  tap(mainButton("ButtonMenuMainApps"));
  EXPECT_TRUE(game_->appState.buttonAnimationIsOver) << "more apps does nothing and blocks nothing";
  EXPECT_EQ(viewing(), "MENU_MAIN");
  const std::uint64_t from = frame();
  tap(mainButton("ButtonMenuMainStart"));
  EXPECT_FALSE(game_->appState.buttonAnimationIsOver);
  // This touch begins one frame after the first one, well inside the 200 ms block.
  tap(mainButton("ButtonMenuMainSettings"));
  turn("MENU_WORLD", from);
  EXPECT_FALSE(object(game_->appState.menuSettingsMainLayer).isVisible());
  EXPECT_TRUE(game_->appState.buttonAnimationIsOver);
  EXPECT_DOUBLE_EQ(play.xScale(), 1);

  // The pulse itself: 1.02 for 200 ms, no menu button reacting meanwhile.
  animateButtonPress(*game_, play);
  EXPECT_DOUBLE_EQ(play.xScale(), 1.02);
  run(12);  // 200 ms is twelve frames after the one about to run
  EXPECT_FALSE(game_->appState.buttonAnimationIsOver);
  run(1);
  EXPECT_TRUE(game_->appState.buttonAnimationIsOver);
  EXPECT_DOUBLE_EQ(play.xScale(), 1);
}

TEST_F(Wheel, TheBackKeyWithAnAlertOpenClosesOnlyTheAlertAsItsFirstButton) {
  std::vector<int> pressed;
  showAlert(*game_, "Need help?", "skip level", {"no thanks", "OK"},
            [&](const AlertEvent& event) { pressed.push_back(event.index); });
  showAlert(*game_, "Tip 1", "Tip 1 - Rotation", {"OK"});
  // The tip was opened without a callback, so closing it must leave the list empty. No frame runs
  // between the key presses, so each one has to take effect at once.
  backKey();
  EXPECT_EQ(game_->appState.userIsViewingAlert.size(), 1u) << "the newest alert went first";
  EXPECT_TRUE(pressed.empty());
  backKey();
  // Button indices start at 1, so this is "no thanks".
  EXPECT_EQ(pressed, std::vector<int>{1});
  EXPECT_TRUE(game_->appState.userIsViewingAlert.empty());
  EXPECT_FALSE(host_->runtime().exitRequested());
  EXPECT_EQ(viewing(), "MENU_MAIN");

  backKey();
  EXPECT_TRUE(host_->runtime().exitRequested()) << "the back key on the main menu ends the game";
}

}  // namespace
