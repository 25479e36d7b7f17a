// alert: a themed modal dialog with a title, a text and one button per caption.
//
// The dialog is a group put on top of a layer: a transparent, touch-taking cover over the
// whole screen (so nothing below hears a touch while it is open), the window, and the buttons
// stacked one per line. It fades in, then stays until a button is released or the owner
// closes it. Pressing a button only shows it pressed; releasing the same finger over it
// closes the dialog and calls the listener with the button's 1-based index. A finger that
// slides off lets the button go without choosing it.
//
// The look comes from a widget sheet of square frames numbered row by row from 1 (window
// pieces: corners, edges and the middle; button pieces: left, middle, right, and the same
// pressed). Without the sheet image the same layout is drawn from plain rectangles.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display_math.h"
#include "platform/display/group.h"

namespace platform {

class ImageSheet;
class Tweens;

struct AlertTheme {
  std::string widgetSheetPath;  // empty or missing file: plain shapes
  int sheetSize = 200, frameSize = 40;
  // Top left, top, top right, left, middle, right, bottom left, bottom, bottom right.
  std::array<int, 9> windowFrames{1, 2, 3, 6, 7, 8, 11, 12, 13};
  std::array<int, 3> buttonFrames{21, 22, 23};
  std::array<int, 3> pressedButtonFrames{16, 17, 18};
  std::string fontName;
  double titleFontSize = 16, textFontSize = 16;
  Color titleColor{35 / 255.f, 35 / 255.f, 35 / 255.f};
  Color textColor{35 / 255.f, 35 / 255.f, 35 / 255.f};
  Color buttonTextColor{1, 1, 1};
  double titleOffsetY = 0;
  double marginX = 8;
};

struct AlertContent {
  std::string title, text;
  std::vector<std::string> buttons;
};

struct AlertLayout {
  Point center{160, 240};  // in the layer's coordinates
  double width = 272;      // points before `scale`
  double scale = 1;
  double buttonWidthFraction = 0.87;
  double fadeInMs = 500;
};

class AlertDialog : public Group {
 public:
  using ReleaseListener = std::function<void(int buttonIndex)>;

  // Builds the dialog on top of `layer`; `tweens` runs the fade-in (none: shown at once).
  static AlertDialog& open(Group& layer, const AlertTheme& theme, const AlertContent& content,
                           const AlertLayout& layout, Tweens* tweens, ReleaseListener onRelease);

  // Removes the dialog without calling its listener.
  void close();

  int buttonCount() const { return static_cast<int>(buttons_.size()); }
  bool isButtonPressed(int index) const;
  // The centre of button `index` (1-based) and the window's size, in content points.
  Point buttonCenter(int index) const;
  double windowWidth() const { return width_; }
  double windowHeight() const { return height_; }

  AlertDialog(const AlertLayout& layout, ReleaseListener onRelease);

 private:
  struct Button {
    ObjectHandle group, normal, pressed;
    std::int64_t finger = -1;  // the finger that pressed it, -1 when none
  };

  void build(const AlertTheme& theme, const AlertContent& content, const AlertLayout& layout);
  void addButton(const AlertTheme& theme, const std::string& caption, double top, double width);
  bool buttonTouched(std::size_t index, const TouchEvent& touch);
  bool coverTouched(const TouchEvent& touch);
  void showPressed(Button& button, bool pressed);

  std::shared_ptr<ImageSheet> sheet_;
  std::vector<Button> buttons_;
  ReleaseListener onRelease_;
  double width_ = 0, height_ = 0;
  bool closed_ = false;
};

}  // namespace platform
