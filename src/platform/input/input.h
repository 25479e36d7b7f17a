// input: touches, keys and application events delivered to the display tree and to
// application-wide listeners.
// A touch goes to the top-most object under the finger that listens for touches (reverse
// draw order; a hidden object only when it is hit-testable; a group counts as under the
// finger where one of its children is). A listener that reports it handled stops it; if
// nobody does, it goes on to the next object below and finally to the application-wide
// listeners. An object that takes the focus of a touch receives its later phases directly.
// The mouse is finger 0; SDL touch fingers follow from 1. Escape and Backspace are "back";
// minimising the window or leaving it for another is suspend, coming back is resume.
// A game controller's buttons arrive as keys ("controller a", "controller b", "controller
// start", "controller leftshoulder", "controller rightshoulder") and its left stick as the
// held keys "controller left" and "controller right".
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/viewport.h"

union SDL_Event;

namespace platform {

class Group;

// Objects under a content point that listen for touches, top-most first.
void hitTest(const DisplayObject& root, Point content, std::vector<ObjectHandle>& out);

class Input {
 public:
  explicit Input(Group& root) : root_(&root) {}

  // Injected or translated events, in content points.
  void touch(TouchPhase phase, double x, double y, std::int64_t id = 0, double timeMs = 0);
  void key(std::string_view keyName, KeyPhase phase);
  void system(SystemEventType type);

  // Later phases of touch `id` go to `object` (a null handle gives the focus back).
  void setFocus(ObjectHandle object, std::int64_t id = 0);
  ObjectHandle focus(std::int64_t id = 0) const;

  Signal<TouchEvent>& touches() { return touches_; }
  Signal<KeyEvent>& keys() { return keys_; }
  Signal<SystemEvent>& systemEvents() { return system_; }

  // Translates one SDL event; `pixelsPerWindowUnit` converts mouse coordinates to pixels
  // on high-DPI windows. Returns false for events that are not input.
  bool handleSdlEvent(const SDL_Event& event, const Viewport& viewport, double pixelsPerWindowUnit, double timeMs);

  // While the switch is on (the game sets it during play), the mouse cursor hides once the
  // mouse has not moved for two seconds and shows again when it moves. Times are the
  // platform clock's milliseconds.
  static constexpr double kCursorIdleMs = 2000;
  void setCursorHidesWhenIdle(bool on, double timeMs);
  bool cursorShown(double timeMs) const;

 private:
  struct Finger {
    double xStart = 0, yStart = 0;
  };

  Group* root_;
  std::unordered_map<std::int64_t, Finger> fingers_;
  std::unordered_map<std::int64_t, ObjectHandle> focus_;
  std::deque<std::vector<ObjectHandle>> hits_;  // one list per nesting level; deque keeps them in place
  std::size_t depth_ = 0;
  Signal<TouchEvent> touches_;
  Signal<KeyEvent> keys_;
  Signal<SystemEvent> system_;
  bool suspended_ = false;
  bool mouseDown_ = false;
  bool cursorHidesWhenIdle_ = false;
  double lastMouseMoveMs_ = 0;
  int stickSide_ = 0;  // the game controller's left stick: -1 left, 0 middle, 1 right
  std::string keyName_;
};

}  // namespace platform
