// The alert dialog and the alert stack, driven by touches as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/alerts.h"
#include "app/game_context.h"
#include "platform/alert/alert.h"
#include "platform/runtime/console.h"
#include "platform/files/files.h"
#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/input/input.h"
#include "platform/runtime/runtime.h"
#include "platform/display/shapes.h"
#include "platform/display/viewport.h"

namespace {

using platform::AlertDialog;
using platform::TouchPhase;

// Gives each test a stage, touch input and an alert theme. Touches go straight into input and no
// frames run unless a test asks for them, so most dialogs here are tapped at the very start of
// their fade-in.
class Alerts : public testing::Test {
 protected:
  Alerts() {
    game.runtime = &runtime;
    setUpAlertTheme(game, stage, files, "Arial", false);
  }

  // The newest alert comes first in the list, so 0 is the top one and 1 the one under it; an index
  // past the end gives null.
  AlertDialog* dialog(std::size_t fromNewest = 0) {
    const auto& open = game.alertToolkit.open;
    return fromNewest < open.size() ? platform::resolveAs<AlertDialog>(open[fromNewest].second) : nullptr;
  }

  void touch(TouchPhase phase, platform::Point at, std::int64_t finger = 0) {
    input.touch(phase, at.x, at.y, finger);
  }
  void tap(platform::Point at) {
    touch(TouchPhase::began, at);
    touch(TouchPhase::ended, at);
  }

  // Records what every listener heard, in order, as "name:index".
  AlertListener recorder(std::string name) {
    // The name is captured by value because the listener outlives this call, while heard is
    // reached through the fixture.
    return [this, name](const AlertEvent& e) { heard.push_back(name + ":" + std::string(e.action) + ":" + std::to_string(e.index)); };
  }

  platform::Runtime runtime;
  platform::Files files{STILLO_ASSETS_DIR, testing::TempDir()};
  platform::Group stage;
  // Built from stage, so stage has to be declared first.
  platform::Input input{stage};
  GameContext game;
  std::vector<std::string> heard;
};

TEST_F(Alerts, NamesAreTitleAndNumberNewestFirst) {
  showAlert(game, "Tip 1", "Tip 1 - Rotation", {"OK"});
  showAlert(game, "Need help?", "skip level", {"no thanks", "OK"}, recorder("skip"));
  const auto& names = game.appState.userIsViewingAlert;
  ASSERT_EQ(names.size(), 2u);
  ASSERT_EQ(game.appState.alertHandler.size(), 2u);
  for (auto [name, title] : {std::pair{names[0], "Need help?"}, std::pair{names[1], "Tip 1"}}) {
    // rfind() with position 0 can match at the start alone, so this is a prefix test. It is an
    // ASSERT because the substr() and stoi() below rely on the title being there.
    ASSERT_EQ(name.rfind(title, 0), 0u) << name;
    // Cutting by the title's length matters because a title can end in a digit: "Tip 142" leaves
    // 42.
    const int number = std::stoi(name.substr(std::string(title).size()));
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 100000);
  }
  EXPECT_TRUE(game.appState.alertHandler[0]);
  EXPECT_FALSE(game.appState.alertHandler[1]);  // no listener: an empty entry
}

TEST_F(Alerts, BackKeyClosesTheNewestFirstAsIfItsFirstButtonWasReleased) {
  showAlert(game, "first", "", {"OK"}, recorder("first"));
  showAlert(game, "second", "", {"no thanks", "OK"}, recorder("second"));
  AlertDialog* first = dialog(1);
  // A copy, because closing the second alert removes an entry and moves this one to index 0.
  const std::string firstName = game.appState.userIsViewingAlert[1];

  EXPECT_TRUE(closeNewestAlert(game));
  EXPECT_EQ(heard, std::vector<std::string>{"second:clicked:1"});
  EXPECT_EQ(game.appState.userIsViewingAlert, std::vector<std::string>{firstName});
  ASSERT_EQ(game.alertToolkit.open.size(), 1u);
  EXPECT_EQ(dialog(0), first);  // the first stays open
  EXPECT_EQ(stage.numChildren(), 1u);

  EXPECT_TRUE(closeNewestAlert(game));
  EXPECT_FALSE(closeNewestAlert(game));
  EXPECT_EQ(heard.back(), "first:clicked:1");
  EXPECT_EQ(stage.numChildren(), 0u);
}

TEST_F(Alerts, PressingDoesNothingReleasingChoosesTheButton) {
  showAlert(game, "Need help?", "skip level", {"no thanks", "OK"}, recorder("skip"));
  AlertDialog* d = dialog();
  const platform::Point ok = d->buttonCenter(2);

  touch(TouchPhase::began, ok);
  EXPECT_TRUE(d->isButtonPressed(2));
  EXPECT_FALSE(d->isButtonPressed(1));
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(game.appState.userIsViewingAlert.size(), 1u);

  touch(TouchPhase::ended, ok);
  // From here on the checks use heard, game and stage instead of d, whose dialog has left the
  // stage.
  EXPECT_EQ(heard, std::vector<std::string>{"skip:clicked:2"});
  EXPECT_TRUE(game.appState.userIsViewingAlert.empty());
  EXPECT_TRUE(game.appState.alertHandler.empty());
  EXPECT_TRUE(game.alertToolkit.open.empty());
  EXPECT_EQ(stage.numChildren(), 0u);
}

TEST_F(Alerts, AFingerThatSlidesOffLetsTheButtonGo) {
  showAlert(game, "t", "x", {"no thanks", "OK"}, recorder("a"));
  AlertDialog* d = dialog();
  const platform::Point first = d->buttonCenter(1), second = d->buttonCenter(2);
  const platform::Point outside{5, 5};

  touch(TouchPhase::began, first);
  touch(TouchPhase::moved, outside);
  EXPECT_FALSE(d->isButtonPressed(1));
  touch(TouchPhase::moved, first);  // back over it: pressed again
  EXPECT_TRUE(d->isButtonPressed(1));
  touch(TouchPhase::moved, outside);
  touch(TouchPhase::ended, outside);

  touch(TouchPhase::began, first);  // pressed on one button, released on the other
  // A release counts for the button where the press began, and then only with the finger over it,
  // so neither button is chosen here.
  touch(TouchPhase::moved, second);
  touch(TouchPhase::ended, second);
  touch(TouchPhase::began, second, 1);  // a second finger's press is cancelled
  touch(TouchPhase::cancelled, second, 1);
  EXPECT_FALSE(d->isButtonPressed(2));
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(dialog(), d);

  // An ordinary tap still works, which shows that the abandoned presses left nothing stuck.
  tap(first);
  EXPECT_EQ(heard, std::vector<std::string>{"a:clicked:1"});
}

TEST_F(Alerts, WithoutListenerReleasingOnlyCloses) {
  // No listener is passed, so closing must not depend on calling one.
  showAlert(game, "world01", ": all levels solved!", {"OK"});
  tap(dialog()->buttonCenter(1));
  EXPECT_TRUE(game.appState.userIsViewingAlert.empty());
  EXPECT_EQ(stage.numChildren(), 0u);
}

TEST_F(Alerts, ModalForTouchesBelowAndOnItsWindow) {
  int heardBelow = 0;
  auto& below = stage.add<platform::Rect>(320, 480);
  below.setPosition(160, 240);
  below.addTouchListener([&](const platform::TouchEvent& t) {
    heardBelow += t.phase == TouchPhase::began;
    return true;
  });
  int heardAppWide = 0;
  // The comma expression counts the event and then returns true, reporting it as handled.
  input.touches().add([&](const platform::TouchEvent&) { return ++heardAppWide, true; });

  showAlert(game, "t", "x", {"OK"}, recorder("a"));
  // The middle of the stage and two points near opposite corners. None of them may choose the
  // button, since heard must hold one entry after the button itself is tapped.
  for (platform::Point at : {platform::Point{160, 240}, platform::Point{2, 2}, platform::Point{318, 478}})
    tap(at);
  tap(dialog()->buttonCenter(1));  // the first frame of the fade-in already takes touches
  EXPECT_EQ(heardBelow, 0);
  EXPECT_EQ(heardAppWide, 0);
  EXPECT_EQ(heard.size(), 1u);
  // The same spot reaches the rectangle once the alert is gone, which proves that the zeros above
  // came from the alert and not from a listener that cannot hear.
  tap({160, 240});
  EXPECT_EQ(heardBelow, 1);
}

TEST_F(Alerts, ListenerMayOpenTheNextAlert) {
  showAlert(game, "Need help?", "skip level", {"no thanks", "OK"}, [this](const AlertEvent& e) {
    showAlert(game, "world01", "done", {"OK"}, recorder("next"));
  });
  tap(dialog()->buttonCenter(1));
  // One alert remains: the tapped one has left the list, and the one its listener opened was not
  // removed with it.
  ASSERT_EQ(game.appState.userIsViewingAlert.size(), 1u);
  EXPECT_EQ(game.appState.userIsViewingAlert[0].rfind("world01", 0), 0u);
  tap(dialog()->buttonCenter(1));
  EXPECT_EQ(heard, std::vector<std::string>{"next:clicked:1"});
}

TEST_F(Alerts, WidthFollowsTheDeviceClassAndButtonsStackInOrder) {
  struct Case {
    bool tablet;
    int pixelWidth, pixelHeight;
    double width, scale;
  };
  // A 9:16 phone shows 270 of the 320 points across; a 3:4 tablet all 320.
  for (const Case& c : {Case{false, 1080, 1920, 0.85 * 270, 1}, Case{true, 1536, 2048, 0.65 * 320, 0.66}}) {
    SCOPED_TRACE(c.tablet);
    const platform::Viewport viewport = platform::Viewport::zoomEven(c.pixelWidth, c.pixelHeight);
    // Replaces the fixture's theme, which was set up for a phone and without a viewport.
    setUpAlertTheme(game, stage, files, "Arial", c.tablet, &viewport);
    EXPECT_DOUBLE_EQ(game.alertToolkit.GUIScale, c.scale);
    showAlert(game, "Title", "A text long enough to need two lines or more at this width.",
              {"one", "two", "three"});
    AlertDialog* d = dialog();
    EXPECT_NEAR(d->windowWidth(), c.width, 1e-9);
    EXPECT_DOUBLE_EQ(d->xScale(), c.scale);
    // Far below a real coordinate, so the first button passes and each later one must have a
    // greater y.
    double previousY = -1e9;
    for (int i = 1; i <= 3; ++i) {
      const platform::Point center = d->buttonCenter(i);
      EXPECT_NEAR(center.x, 160, 1e-9);
      EXPECT_GT(center.y, previousY);
      previousY = center.y;
    }
    EXPECT_GT(d->windowHeight(), 3 * 40.0);
    closeNewestAlert(game);
  }
}

TEST_F(Alerts, FadesInOverHalfASecond) {
  showAlert(game, "t", "x", {"OK"});
  AlertDialog* d = dialog();
  EXPECT_DOUBLE_EQ(d->alpha(), 0);
  // A frame's tweens move to that frame's time: frame 15 is at 250 ms, frame 30 at 500 ms.
  for (int frame = 0; frame <= 15; ++frame) runtime.runFrame();
  // Frame 0 counts too, so the loop above runs 16 frames; at 250 of 500 ms a linear fade is half
  // done.
  EXPECT_NEAR(d->alpha(), 0.5, 1e-9);
  for (int frame = 0; frame < 15; ++frame) runtime.runFrame();
  EXPECT_DOUBLE_EQ(d->alpha(), 1);
}

// The frames the dialog's images show, and how many plain rectangles it drew instead.
struct Look {
  std::set<int> frames;
  int rects = 0;
};
Look lookOf(AlertDialog& d) {
  Look look;
  platform::forEachInSubtree(d, [&](platform::DisplayObject& o) {
    if (auto* image = dynamic_cast<platform::Image*>(&o)) look.frames.insert(image->sheetFrame());
    // Rectangles with alpha 0 are in the tree but not visible, so they are left out.
    if (o.kind() == platform::DisplayObject::Kind::rect && o.alpha() > 0) ++look.rects;
  });
  return look;
}

// Opens dialogs directly, without the fixture or the alert stack. The first one stays on the
// stage, but lookOf() walks just the dialog it is given, so the second result is not mixed with
// it.
TEST(AlertLook, ThemeFramesWhenTheSheetIsThereAndPlainShapesWhenNot) {
  platform::Group stage;
  platform::AlertTheme theme;
  theme.widgetSheetPath = std::string(STILLO_ASSETS_DIR) + "/themes/theme_7/gfx_widgets.png";
  const platform::AlertContent content{"Title", "Text", {"OK"}};
  ASSERT_TRUE(std::filesystem::exists(theme.widgetSheetPath));
  const Look themed = lookOf(AlertDialog::open(stage, theme, content, {}, nullptr, {}));
  EXPECT_EQ(themed.frames, (std::set<int>{1, 2, 3, 6, 7, 8, 11, 12, 13, 16, 17, 18, 21, 22, 23}));
  EXPECT_EQ(themed.rects, 0);
  theme.widgetSheetPath = testing::TempDir() + "no_such_widgets.png";
  platform::ConsoleCapture quiet;
  const Look plain = lookOf(AlertDialog::open(stage, theme, content, {}, nullptr, {}));
  EXPECT_TRUE(plain.frames.empty());
  EXPECT_EQ(plain.rects, 2 + 2);  // window frame and paper, a button and its pressed look
}

}  // namespace
