// input_events: the records that touch, key and application events carry.
// Touch coordinates are content points; `id` tells fingers apart (the mouse is finger 0).
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/runtime/event.h"

namespace platform {

enum class TouchPhase { began, moved, ended, cancelled };

struct TouchEvent {
  TouchPhase phase = TouchPhase::began;
  double x = 0, y = 0;            // where the finger is now
  double xStart = 0, yStart = 0;  // where this touch began
  std::int64_t id = 0;
  ObjectHandle target;  // the object whose listener receives it; null app-wide
  double timeMs = 0;    // platform clock at the event
};

enum class KeyPhase { down, up };

// Escape and Backspace arrive as "back"; other keys by their lower-case SDL name.
struct KeyEvent {
  std::string_view keyName;
  KeyPhase phase = KeyPhase::down;
};

enum class SystemEventType { applicationStart, applicationSuspend, applicationResume, applicationExit };

struct SystemEvent {
  SystemEventType type = SystemEventType::applicationStart;
};

const char* phaseName(TouchPhase phase);

}  // namespace platform
