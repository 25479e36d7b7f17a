// alert_toolkit: the widget toolkit the alerts are drawn with, as start-up step A sets it up
// (theme "theme_7", the device class and the GUI scale), and the dialogs now open.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/alert/alert.h"
#include "platform/runtime/event.h"

namespace platform {
class Group;
struct Viewport;
}  // namespace platform

struct AlertToolkit {
  platform::Group* layer = nullptr;              // alerts open on top of it; none: they only stack
  const platform::Viewport* viewport = nullptr;  // the dialog's width follows the visible area
  platform::AlertTheme theme;
  bool isTablet = false;
  double GUIScale = 1;
  // Open dialogs by alert name, newest first (the same order as the alert stack).
  std::vector<std::pair<std::string, platform::ObjectHandle>> open;
};
