/*
 * Sends touches, mouse, key and window events into an input object and compares what the listeners
 * saw. Most tests use a stage that holds a root group, the input working on it and a log the
 * listeners append to, so the log shows both who was called and in which order. Touches go in
 * directly as content points, or as SDL events together with a viewport, the pixels per window
 * unit and a time in milliseconds.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/input/input.h"

using namespace platform;

namespace {

// A stage with named squares; every touch a listener sees is written to `log` as "name:phase".
struct TouchStage {
  // Declared before the input, which is built with a reference to it and so has to be constructed
  // later and destroyed earlier.
  Group root;
  Input input{root};
  std::vector<std::string> log;

  // The position is the square's centre: size 40 at (50, 50) covers 30 to 70 both ways. `handles`
  // is what its listener returns, and true stops the touch from going further.
  Rect& square(Group& parent, const std::string& name, double x, double y, double size, bool handles) {
    Rect& r = parent.add<Rect>(size, size);
    r.setPosition(x, y);
    listen(r, name, handles);
    return r;
  }
  void listen(DisplayObject& object, const std::string& name, bool handles) {
    // Captures the stage by pointer, so the stage must stay where it is while its objects live;
    // the name is copied, as the argument may be a temporary.
    object.addTouchListener([this, name, handles](const TouchEvent& e) {
      log.push_back(name + ":" + phaseName(e.phase));
      return handles;
    });
  }
  void listenAppWide() {
    input.touches().add([this](const TouchEvent& e) {
      log.push_back(std::string("app:") + phaseName(e.phase));
      return false;
    });
  }
};

using Log = std::vector<std::string>;

}  // namespace

TEST(Touch, TopMostFirstAndAHandledTouchStops) {
  TouchStage s;
  s.listenAppWide();
  s.square(s.root, "bottom", 50, 50, 40, true);
  s.square(s.root, "passThrough", 50, 50, 40, false);
  s.square(s.root, "elsewhere", 200, 200, 40, true);

  // Both squares cover the point. The later one is on top and lets the touch through; the lower
  // one handles it, so the application-wide listener is not reached.
  s.input.touch(TouchPhase::began, 55, 45);
  EXPECT_EQ(s.log, (Log{"passThrough:began", "bottom:began"}));

  s.log.clear();
  s.input.touch(TouchPhase::began, 120, 120);
  EXPECT_EQ(s.log, (Log{"app:began"})) << "nothing under the finger: application-wide only";
}

TEST(Touch, GroupsSeeTouchesOnTheirChildrenAfterThem) {
  TouchStage s;
  s.square(s.root, "below", 100, 120, 10, false);
  Group& panel = s.root.add<Group>();
  panel.setPosition(100, 100);
  panel.setRotation(90);
  s.listen(panel, "panel", false);
  // A clockwise quarter turn takes (20, 0) to (0, 20), and the panel's own position is then added.
  s.square(panel, "child", 20, 0, 10, false);  // turned with the panel: now at (100, 120)

  s.input.touch(TouchPhase::began, 100, 121);
  // The panel is called because its child was hit, and before the touch goes on to the object
  // beneath.
  EXPECT_EQ(s.log, (Log{"child:began", "panel:began", "below:began"}));
  s.log.clear();
  s.input.touch(TouchPhase::began, 120, 100);
  EXPECT_EQ(s.log, Log{}) << "the child's unturned place is empty";
}

TEST(Touch, HiddenObjectsTakeTouchesOnlyWhenHitTestable) {
  struct Case {
    bool visible;
    double alpha;
    bool hitTestable;
    bool receives;
  };
  // Either being invisible or having zero alpha blocks touches, unless the object is marked
  // hit-testable.
  const Case cases[] = {{true, 1, false, true},
                        {false, 1, false, false},
                        {true, 0, false, false},
                        {false, 1, true, true},
                        {true, 0, true, true}};
  for (const Case& c : cases) {
    TouchStage s;
    Rect& r = s.square(s.root, "r", 10, 10, 10, true);
    r.setVisible(c.visible);
    r.setAlpha(c.alpha);
    r.setHitTestable(c.hitTestable);
    s.input.touch(TouchPhase::began, 10, 10);
    EXPECT_EQ(!s.log.empty(), c.receives) << c.visible << " " << c.alpha << " " << c.hitTestable;
  }

  TouchStage s;  // an invisible group hides its children from touches too
  Group& hidden = s.root.add<Group>();
  hidden.setVisible(false);
  // The child itself is visible and would handle the touch; its group alone keeps it away.
  s.square(hidden, "child", 10, 10, 10, true);
  s.input.touch(TouchPhase::began, 10, 10);
  EXPECT_EQ(s.log, Log{});
}

TEST(Touch, FocusKeepsLaterPhasesAndEndsWithTheTouch) {
  TouchStage s;
  s.listenAppWide();
  Rect& knob = s.square(s.root, "knob", 50, 50, 20, false);
  s.square(s.root, "other", 150, 150, 20, true);
  // Second listener on the same object: the first logs and returns false, this one runs after it
  // and handles the touch.
  knob.addTouchListener([&](const TouchEvent& e) {
    if (e.phase == TouchPhase::began) s.input.setFocus(e.target, e.id);
    // Checked in all three phases: the start stays at 50 while the touch itself moves to 150.
    EXPECT_DOUBLE_EQ(e.xStart, 50);
    return true;
  });

  s.input.touch(TouchPhase::began, 50, 50, 3);
  s.input.touch(TouchPhase::moved, 150, 150, 3);  // over "other", but focus holds
  s.input.touch(TouchPhase::ended, 150, 150, 3);
  // Same id and place as the moved touch, yet it reaches the other square, because the end of the
  // touch released the focus.
  s.input.touch(TouchPhase::began, 150, 150, 3);  // a new touch: hit testing again
  EXPECT_EQ(s.log, (Log{"knob:began", "knob:moved", "knob:ended", "other:began"}));
}

TEST(Touch, FocusOnARemovedObjectFallsBackToHitTesting) {
  TouchStage s;
  Rect& knob = s.square(s.root, "knob", 50, 50, 20, true);
  s.square(s.root, "other", 150, 150, 20, true);
  // Focus is set by handle, so it can outlast the object; the next touch then finds its target by
  // position.
  s.input.setFocus(knob.handle(), 0);
  knob.removeSelf();
  s.input.touch(TouchPhase::moved, 150, 150, 0);
  EXPECT_EQ(s.log, (Log{"other:moved"}));
}

TEST(Touch, AListenerMayRemoveObjectsStillWaitingForTheSameTouch) {
  TouchStage s;
  Rect& below = s.square(s.root, "below", 10, 10, 10, false);
  Rect& top = s.square(s.root, "top", 10, 10, 10, false);
  // Runs after the logging listener, which is why the top square is still logged. The lower square
  // was hit as well, but is gone before its turn and must be skipped.
  top.addTouchListener([&](const TouchEvent&) {
    below.removeSelf();
    top.removeSelf();
    return false;
  });
  s.input.touch(TouchPhase::began, 10, 10);
  EXPECT_EQ(s.log, (Log{"top:began"}));
  EXPECT_EQ(s.root.numChildren(), 0u);
}

TEST(Touch, SdlMouseAndKeysArriveAsFingerZeroAndBack) {
  TouchStage s;
  s.square(s.root, "r", 160, 240, 20, true);
  std::vector<std::string> keys;
  s.input.keys().add([&](const KeyEvent& k) {
    keys.push_back(std::string(k.keyName) + (k.phase == KeyPhase::down ? ":down" : ":up"));
    return true;
  });
  const Viewport v = Viewport::zoomEven(640, 960);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 320;
  e.button.y = 480;
  // The window is 640 x 960 at scale 2, so pixel (320, 480) is content point (160, 240), the
  // square's centre.
  s.input.handleSdlEvent(e, v, 1, 0);
  e.type = SDL_MOUSEBUTTONUP;
  s.input.handleSdlEvent(e, v, 1, 0);
  EXPECT_EQ(s.log, (Log{"r:began", "r:ended"}));

  // Escape and Backspace are both reported under the name "back"; a letter keeps its own name.
  for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_a}) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = code;
    s.input.handleSdlEvent(k, v, 1, 0);
    k.type = SDL_KEYUP;
    s.input.handleSdlEvent(k, v, 1, 0);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"back:down", "back:up", "back:down", "back:up", "a:down", "a:up"}));
}

TEST(Touch, MinimisingOrLeavingTheWindowSuspendsOnceAndComingBackResumes) {
  using W = SDL_WindowEventID;
  constexpr auto suspend = SystemEventType::applicationSuspend, resume = SystemEventType::applicationResume;
  struct Case {
    const char* what;
    std::vector<W> window;
    std::vector<SystemEventType> seen;
  };
  // A resume needs a suspend before it, and overlapping reasons count once: in the last case two
  // events take the window away and two bring it back, yet one pair is seen.
  const Case cases[] = {
      {"a restore from maximised is no resume",
       {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
       {suspend, resume}},
      {"another window takes the focus", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, {suspend, resume}},
      {"minimising also takes the focus away",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED},
       {suspend, resume}},
  };
  for (const Case& c : cases) {
    // A fresh stage for each case, since the input remembers whether it is suspended.
    TouchStage s;
    std::vector<SystemEventType> events;
    s.input.systemEvents().add([&](const SystemEvent& e) { return events.push_back(e.type), true; });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    for (W kind : c.window) {
      e.window.event = static_cast<Uint8>(kind);
      s.input.handleSdlEvent(e, Viewport{}, 1, 0);
    }
    EXPECT_EQ(events, c.seen) << c.what;
  }
}

TEST(Touch, DuringPlayTheCursorHidesAfterTwoStillSecondsAndShowsWhenTheMouseMoves) {
  TouchStage s;
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  EXPECT_TRUE(s.input.cursorShown(60000)) << "outside play it never hides";
  // The idle time starts here: 1000 + 2000 = 3000 is the first moment the cursor is hidden.
  s.input.setCursorHidesWhenIdle(true, 1000);
  EXPECT_TRUE(s.input.cursorShown(2999));
  EXPECT_FALSE(s.input.cursorShown(3000));
  // Moving at 3500 shows the cursor again and restarts the wait, which ends at 5500.
  s.input.handleSdlEvent(move, Viewport{}, 1, 3500);
  EXPECT_TRUE(s.input.cursorShown(3500));
  EXPECT_FALSE(s.input.cursorShown(5500));
  move.motion.which = SDL_TOUCH_MOUSEID;  // a finger on a touch screen is no mouse
  s.input.handleSdlEvent(move, Viewport{}, 1, 6000);
  EXPECT_FALSE(s.input.cursorShown(6000));
  // Leaving play shows the cursor at once, although the mouse last moved at 3500.
  s.input.setCursorHidesWhenIdle(false, 7000);
  EXPECT_TRUE(s.input.cursorShown(7000));
}

TEST(Touch, AListenerMayInjectAnotherTouchWhileOneIsDelivered) {
  TouchStage s;
  s.square(s.root, "below", 10, 10, 10, false);
  Rect& top = s.square(s.root, "top", 10, 10, 10, false);
  top.addTouchListener([&](const TouchEvent& e) {
    // The id check ends the recursion: without it the injected touch would inject another one
    // without end.
    if (e.id == 0) s.input.touch(TouchPhase::began, 10, 10, 1);  // a second finger, nested
    return false;
  });
  s.input.touch(TouchPhase::began, 10, 10, 0);
  // The nested touch runs to its end, top and then below, before the outer one goes on to its own
  // "below".
  EXPECT_EQ(s.log, (Log{"top:began", "top:began", "below:began", "below:began"}));
}

TEST(Touch, WindowCoordinatesMapToContentPointsForMiceAndFingers) {
  TouchStage s;
  std::vector<TouchEvent> seen;
  s.input.touches().add([&](const TouchEvent& e) { return seen.push_back(e), true; });
  // 1080 x 1920 pixels (a 540 x 960 high-DPI window): scale 4, 25 points cropped on each side.
  const Viewport v = Viewport::zoomEven(1080, 1920);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 270;  // window units: pixel 540, the middle
  e.button.y = 0;
  // The 2 is pixels per window unit: 270 * 2 = 540 pixels, 540 / 4 = 135 points, plus the 25
  // cropped ones = 160.
  s.input.handleSdlEvent(e, v, 2, 0);
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 7;
  // Finger positions are fractions of the window: x = 0 is its left edge, content point 25, and y
  // = 1 its bottom, 1920 / 4 = 480.
  e.tfinger.x = 0;
  e.tfinger.y = 1;
  s.input.handleSdlEvent(e, v, 2, 0);
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a touch is not a second finger
  s.input.handleSdlEvent(e, v, 2, 0);

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_DOUBLE_EQ(seen[0].x, 160);
  EXPECT_DOUBLE_EQ(seen[0].y, 0);
  EXPECT_EQ(seen[0].id, 0);
  EXPECT_DOUBLE_EQ(seen[1].x, 25);
  EXPECT_DOUBLE_EQ(seen[1].y, 480);
  // Id 0 belongs to the mouse, so finger 7 is reported as 8.
  EXPECT_EQ(seen[1].id, 8);
}

TEST(Touch, MiceAndFingersMapThroughThePlacementOfEveryWindowShape) {
  struct Case {
    const char* shape;
    int width, height;  // pixels; the window is half as many units (high DPI)
    int pixelX, pixelY;
    Point content;
  };
  // For 16:9 the scale is 1080 / 480 = 2.25, the content 720 pixels wide and the bars (1920 - 720)
  // / 2 = 600. For 4:3 the scale is 1.6 and the bar 256 pixels, so pixel 0 lies at -256 / 1.6 =
  // -160.
  const Case cases[] = {
      {"2:3", 640, 960, 320, 480, {160, 240}},
      {"9:16", 1080, 1920, 540, 150, {160, 0}},   // the top edge of the fitted content
      {"16:9", 1920, 1080, 600, 1080, {0, 480}},  // the bar ends where the content starts
      {"4:3", 1024, 768, 0, 384, {-160, 240}},    // inside the left bar: outside the content
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    TouchStage s;
    std::vector<TouchEvent> seen;
    s.input.touches().add([&](const TouchEvent& e) { return seen.push_back(e), true; });
    const Viewport v = Viewport::forWindow(c.width, c.height);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // The pixel values in the table are even, so halving them loses nothing.
    e.button.x = c.pixelX / 2;
    e.button.y = c.pixelY / 2;
    s.input.handleSdlEvent(e, v, 2, 0);
    // SDL_Event is a union: clearing it keeps the mouse fields from being read as finger fields.
    e = SDL_Event{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.x = static_cast<float>(c.pixelX) / c.width;
    e.tfinger.y = static_cast<float>(c.pixelY) / c.height;
    s.input.handleSdlEvent(e, v, 2, 0);
    ASSERT_EQ(seen.size(), 2u);
    for (const TouchEvent& t : seen) {
      // Finger fractions are floats, so the match is close rather than exact.
      EXPECT_NEAR(t.x, c.content.x, 1e-3);
      EXPECT_NEAR(t.y, c.content.y, 1e-3);
    }
  }
}
