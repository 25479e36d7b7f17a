/*
 * Turns SDL events into touches, keys and application events and delivers them to listeners.
 * handleSdlEvent converts coordinates to content points and calls touch, key or system, the same
 * entry points that injected input uses. A touch goes to the object holding its focus or else down
 * a front-to-back hit list, and reaches the application-wide signal if nobody handles it. Start
 * point and focus are kept per touch id and dropped when the touch ends, while suspend and resume
 * pass through one flag that removes repeats.
 */
#include "platform/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/display/group.h"

namespace platform {
namespace {

// True when the point lies on the object or, for a group, on one of its children.
bool collect(const DisplayObject& object, const Affine& contentToParent, Point content,
             std::vector<ObjectHandle>& out) {
  // Returning here also cuts off a hidden group's children, whatever their own state.
  if (!object.isShown() && !object.isHitTestable()) return false;
  // Each level hands its toLocal to its children as their contentToParent, so the content point
  // itself is never changed on the way down.
  const Affine toLocal = object.localTransform().inverted() * contentToParent;
  bool hit = false;
  if (object.kind() == DisplayObject::Kind::group) {
    const auto& group = static_cast<const Group&>(object);
    // The last child is drawn on top, so it is visited first. The call stands left of the || so
    // that it still runs after a hit: objects underneath must be listed too, in case the upper
    // ones decline the touch.
    for (std::size_t i = group.numChildren(); i-- > 0;) hit = collect(group.child(i), toLocal, content, out) || hit;
  } else {
    hit = object.containsLocalPoint(toLocal.apply(content));
  }
  // Added after its children, so a group is offered the touch only once they have declined it. A
  // child without listeners still makes its group count as hit.
  if (hit && object.hasTouchListeners()) out.push_back(object.handle());
  return hit;
}

// Open controllers by instance id; SDL hands them out and takes them back with their devices.
std::unordered_map<SDL_JoystickID, SDL_GameController*>& openControllers() {
  static std::unordered_map<SDL_JoystickID, SDL_GameController*> controllers;
  return controllers;
}

// The stick counts as a held turning key beyond a third of its travel.
constexpr Sint16 kStickThreshold = 11000;

// Null means the button has no key and its event is dropped.
const char* controllerButtonName(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "controller a";
    case SDL_CONTROLLER_BUTTON_B:
      return "controller b";
    case SDL_CONTROLLER_BUTTON_START:
      return "controller start";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "controller leftshoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "controller rightshoulder";
    default:
      return nullptr;
  }
}

}  // namespace

void hitTest(const DisplayObject& root, Point content, std::vector<ObjectHandle>& out) {
  out.clear();
  collect(root, Affine{}, content, out);
}

// The focus lasts until touch `id` ends or is cancelled; a second call for the same id replaces
// the first.
void Input::setFocus(ObjectHandle object, std::int64_t id) {
  if (object.isNull()) {
    focus_.erase(id);
  } else {
    focus_[id] = object;
  }
}

ObjectHandle Input::focus(std::int64_t id) const {
  auto it = focus_.find(id);
  return it == focus_.end() ? ObjectHandle{} : it->second;
}

void Input::touch(TouchPhase phase, double x, double y, std::int64_t id, double timeMs) {
  if (phase == TouchPhase::began) fingers_[id] = {x, y};
  // A touch whose beginning was not seen takes its present position as its start. One that began
  // at (10, 20) and is now at (30, 20) still reports xStart 10.
  const Finger finger = fingers_.count(id) ? fingers_[id] : Finger{x, y};
  TouchEvent event{phase, x, y, finger.xStart, finger.yStart, id, {}, timeMs};

  bool handled = false;
  DispatchScope scope;  // objects removed by listeners live until the whole touch is delivered
  // The focused object gets the touch even when the finger has left it. If it declines, the
  // objects below are not asked; if it no longer resolves, the normal hit test takes over.
  if (DisplayObject* focused = resolve(focus(id))) {
    event.target = focused->handle();
    handled = focused->dispatchTouch(event);
  } else {
    // A listener may inject another touch; it gets a list of its own.
    if (hits_.size() <= depth_) hits_.resize(depth_ + 1);
    std::vector<ObjectHandle>& hits = hits_[depth_++];
    // The list is complete before the first listener runs, so listeners may change the tree
    // without upsetting this loop.
    hitTest(*root_, {x, y}, hits);
    for (ObjectHandle h : hits) {
      DisplayObject* object = resolve(h);
      if (!object) continue;
      event.target = h;
      if ((handled = object->dispatchTouch(event))) break;
    }
    --depth_;
  }
  if (!handled) {
    // Clears the handle of the last object that declined.
    event.target = {};
    touches_.emit(event);
  }
  // Done after delivery, so listeners of the final phase can still read the focus. Left in place,
  // it would send the next press with the same id, such as the mouse's 0, to the old object.
  if (phase == TouchPhase::ended || phase == TouchPhase::cancelled) {
    fingers_.erase(id);
    focus_.erase(id);
  }
}

// The event only views the name; a listener that wants to keep it must copy it.
void Input::key(std::string_view keyName, KeyPhase phase) { keys_.emit(KeyEvent{keyName, phase}); }

// The flag changes before the event goes out, so a listener that causes the same change again gets
// no second event. Start and exit pass unfiltered.
void Input::system(SystemEventType type) {
  if (type == SystemEventType::applicationSuspend) {
    if (suspended_) return;  // focus loss and minimising come together: one suspend
    suspended_ = true;
  }
  if (type == SystemEventType::applicationResume) {
    if (!suspended_) return;
    suspended_ = false;
  }
  system_.emit(SystemEvent{type});
}

// After a move at 5000 ms the cursor shows up to, but not at, 7000 ms.
bool Input::cursorShown(double timeMs) const {
  return !cursorHidesWhenIdle_ || timeMs - lastMouseMoveMs_ < kCursorIdleMs;
}

void Input::setCursorHidesWhenIdle(bool on, double timeMs) {
  // Only the change from off to on restarts the count, so repeating the call with true does not
  // keep the cursor visible.
  if (on && !cursorHidesWhenIdle_) lastMouseMoveMs_ = timeMs;  // the two seconds start now
  cursorHidesWhenIdle_ = on;
}

bool Input::handleSdlEvent(const SDL_Event& e, const Viewport& viewport, double pixelsPerWindowUnit, double timeMs) {
  auto mouse = [&](int x, int y) {
    return viewport.windowToContent({x * pixelsPerWindowUnit, y * pixelsPerWindowUnit});
  };
  // SDL gives finger positions as fractions of the window: 0.5 across 1200 pixels is pixel 600.
  auto finger = [&](float x, float y) {
    return viewport.windowToContent({x * viewport.pixelWidth, y * viewport.pixelHeight});
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which != SDL_TOUCH_MOUSEID) lastMouseMoveMs_ = timeMs;
      // SDL also reports touches as mouse events under this id; the finger cases below deliver
      // them, so passing them here would double each touch.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // A press while down or a release while up is ignored, which keeps began and ended paired
      // for finger 0.
      if (down == mouseDown_) return true;
      mouseDown_ = down;
      const Point p = mouse(e.button.x, e.button.y);
      touch(down ? TouchPhase::began : TouchPhase::ended, p.x, p.y, 0, timeMs);
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which != SDL_TOUCH_MOUSEID) lastMouseMoveMs_ = timeMs;
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return true;
      const Point p = mouse(e.motion.x, e.motion.y);
      touch(TouchPhase::moved, p.x, p.y, 0, timeMs);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Point p = finger(e.tfinger.x, e.tfinger.y);
      const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::began
                               : e.type == SDL_FINGERUP ? TouchPhase::ended
                                                        : TouchPhase::moved;
      touch(phase, p.x, p.y, static_cast<std::int64_t>(e.tfinger.fingerId) + 1, timeMs);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key gives one down and one up, without the system's repeats.
      if (e.key.repeat) return true;
      const SDL_Keycode code = e.key.keysym.sym;
      if (code == SDLK_ESCAPE || code == SDLK_BACKSPACE || code == SDLK_AC_BACK) {
        keyName_ = "back";
      } else {
        keyName_ = SDL_GetKeyName(code);
        // The cast to unsigned char matters because tolower is undefined for negative values,
        // which UTF-8 bytes can be.
        std::transform(keyName_.begin(), keyName_.end(), keyName_.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      }
      key(keyName_, e.type == SDL_KEYDOWN ? KeyPhase::down : KeyPhase::up);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, but on removal it is the instance id, so the map is keyed
      // by the latter.
      if (SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which))
        openControllers()[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = openControllers().find(e.cdevice.which); it != openControllers().end()) {
        SDL_GameControllerClose(it->second);
        openControllers().erase(it);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const char* name = controllerButtonName(e.cbutton.button))
        key(name, e.type == SDL_CONTROLLERBUTTONDOWN ? KeyPhase::down : KeyPhase::up);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return true;
      // The stick's side as two keys, pressed and let go as it crosses the threshold.
      const int side = e.caxis.value <= -kStickThreshold ? -1 : e.caxis.value >= kStickThreshold ? 1 : 0;
      if (side != stickSide_) {
        // The old side is released before the new one is pressed. A jump from -20000 to 15000
        // sends "controller left" up, then "controller right" down, so both are never held at
        // once.
        if (stickSide_ != 0) key(stickSide_ < 0 ? "controller left" : "controller right", KeyPhase::up);
        if (side != 0) key(side < 0 ? "controller left" : "controller right", KeyPhase::down);
        stickSide_ = side;
      }
      return true;
    }
    case SDL_WINDOWEVENT: {
      // A desktop window that loses the focus is put aside like a phone app sent away.
      const Uint8 w = e.window.event;
      if (w == SDL_WINDOWEVENT_MINIMIZED || w == SDL_WINDOWEVENT_FOCUS_LOST)
        system(SystemEventType::applicationSuspend);
      if (w == SDL_WINDOWEVENT_RESTORED || w == SDL_WINDOWEVENT_FOCUS_GAINED)
        system(SystemEventType::applicationResume);
      // Other window events, such as a resize, return false to show the caller they were not used
      // here.
      return w == SDL_WINDOWEVENT_MINIMIZED || w == SDL_WINDOWEVENT_RESTORED || w == SDL_WINDOWEVENT_FOCUS_LOST ||
             w == SDL_WINDOWEVENT_FOCUS_GAINED;
    }
    case SDL_APP_WILLENTERBACKGROUND:
      system(SystemEventType::applicationSuspend);
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      system(SystemEventType::applicationResume);
      return true;
    default:
      return false;
  }
}

}  // namespace platform
