/*
 * Builds a modal dialog out of display objects and follows the fingers on it. open() attaches the
 * dialog to the layer, then build() adds the cover, measures the texts, slips the window art in
 * beneath them and stacks the buttons, so the vertical positions follow from the text heights.
 * Each button record keeps handles to its two looks and the finger that pressed it. The button and
 * cover listeners share that finger, which is how a touch can slide off and come back. A release
 * and close() both set closed_, so the dialog is removed and answered at most once.
 */
#include "platform/alert/alert.h"

#include <algorithm>

#include "platform/display/display_tween.h"
#include "platform/display/image.h"
#include "platform/display/image_sheet.h"
#include "platform/display/shapes.h"
#include "platform/runtime/tweens.h"
#include "platform/text/text.h"

namespace platform {
namespace {

// Vertical rhythm of the window, in points before scale.
constexpr double kPadding = 14;
// Stands between buttons only, so n buttons take n - 1 gaps.
constexpr double kButtonGap = 6;
constexpr double kCoverSize = 20000;  // wider than any screen at any scale

// Plain-shape look when the widget sheet is missing.
constexpr Color kFrameColor{0.35f, 0.26f, 0.19f};
constexpr Color kPaperColor{0.94f, 0.9f, 0.82f};
constexpr Color kButtonColor{0.42f, 0.31f, 0.2f};
constexpr Color kPressedColor{0.23f, 0.16f, 0.1f};
constexpr double kFrameLine = 3;

// Cuts the sheet into a square grid. A null result tells the drawing functions to fall back to
// rectangles; it comes from an empty path, a frame size of 0 or less, or a sheet without a
// picture. With the defaults, 200 / 40 gives 5 frames per row and 25 in all; n = 6 is column 1,
// row 1, so it starts at (40, 40) and is frame 7 in the theme's numbering from 1.
std::shared_ptr<ImageSheet> loadWidgetSheet(const AlertTheme& theme) {
  if (theme.widgetSheetPath.empty() || theme.frameSize <= 0) return nullptr;
  const int perRow = std::max(1, theme.sheetSize / theme.frameSize);
  std::vector<SheetFrame> frames;
  for (int n = 0; n < perRow * perRow; ++n) {
    const double f = theme.frameSize;
    frames.push_back({(n % perRow) * f, (n / perRow) * f, f, f});
  }
  auto sheet = ImageSheet::load(theme.widgetSheetPath, std::move(frames));
  return sheet && sheet->picture() ? sheet : nullptr;
}

// Anchors the image at its top left, so the callers can pass plain boxes. A box without area is
// dropped, as happens with the caps of a button of zero width.
void piece(Group& parent, const std::shared_ptr<ImageSheet>& sheet, int frame, double x, double y, double width,
           double height) {
  if (width <= 0 || height <= 0) return;
  auto& image = parent.add<Image>(sheet, frame, width, height);
  image.setAnchor(0, 0);
  image.setPosition(x, y);
}

Rect& rect(Group& parent, double x, double y, double width, double height, Color color) {
  auto& r = parent.add<Rect>(width, height);
  r.setAnchor(0, 0);
  r.setPosition(x, y);
  r.setFillColor(color);
  return r;
}

// Pieces of stretched art meet at fractional points; each one reaches this far under its
// neighbours (drawn after it) so that no seam of the background shows between them.
constexpr double kBleed = 0.5;

// Nine pieces: fixed corners, edges stretched along their side, the middle both ways; drawn
// middle first, then edges, then corners.
void drawWindow(Group& parent, const std::shared_ptr<ImageSheet>& sheet, const AlertTheme& theme, double left,
                double top, double width, double height) {
  if (!sheet) {
    rect(parent, left, top, width, height, kFrameColor);
    rect(parent, left + kFrameLine, top + kFrameLine, width - 2 * kFrameLine, height - 2 * kFrameLine, kPaperColor);
    return;
  }
  // Corners keep the frame size until the window is too small for two of them, then shrink to half
  // its side. A window 272 wide has corners of 40 and a middle of 192; one 60 wide has corners of
  // 30 and a middle of 0.
  const double c = std::min({double(theme.frameSize), width / 2, height / 2});
  const double xs[3] = {left, left + c, left + width - c};
  const double ys[3] = {top, top + c, top + height - c};
  const double ws[3] = {c, width - 2 * c, c};
  const double hs[3] = {c, height - 2 * c, c};
  constexpr int kOrder[9] = {4, 1, 3, 5, 7, 0, 2, 6, 8};
  for (int cell : kOrder) {
    const int row = cell / 3, col = cell % 3;
    // A piece grows only towards sides where it has a neighbour, so the outer outline stays exact.
    // In a window 272 wide the middle column starts at -96.5 and is 193 wide, while the left
    // column still starts at -136 and is 40.5 wide.
    const double l = col > 0 ? kBleed : 0, r = col < 2 ? kBleed : 0;
    const double t = row > 0 ? kBleed : 0, b = row < 2 ? kBleed : 0;
    piece(parent, sheet, theme.windowFrames[cell], xs[col] - l, ys[row] - t, ws[col] + l + r, hs[row] + t + b);
  }
}

// Left cap, stretched middle (drawn first, under the caps), right cap, centred on the origin.
void drawButton(Group& parent, const std::shared_ptr<ImageSheet>& sheet, const std::array<int, 3>& frames,
                Color plainColor, double width, double height) {
  const double left = -width / 2, top = -height / 2;
  if (!sheet) {
    rect(parent, left, top, width, height, plainColor);
    return;
  }
  // Caps are square until the button is narrower than twice its height, then they share the width
  // evenly. At 236.64 by 40 the caps are 40 wide and the middle is 236.64 - 80 + 1 = 157.64,
  // reaching half a point under each cap.
  const double cap = std::min(height, width / 2);
  piece(parent, sheet, frames[1], left + cap - kBleed, top, width - 2 * cap + 2 * kBleed, height);
  piece(parent, sheet, frames[0], left, top, cap, height);
  piece(parent, sheet, frames[2], left + width - cap, top, cap, height);
}

Text& text(Group& parent, const std::string& content, const std::string& font, double size, Color color,
           double wrapWidth) {
  auto& t = parent.add<Text>(content, font, size, wrapWidth);
  t.setAlign(TextAlign::center);
  t.setFillColor(color);
  return t;
}

}  // namespace

AlertDialog& AlertDialog::open(Group& layer, const AlertTheme& theme, const AlertContent& content,
                               const AlertLayout& layout, Tweens* tweens, ReleaseListener onRelease) {
  auto& dialog = layer.add<AlertDialog>(layout, std::move(onRelease));
  dialog.build(theme, content, layout);
  // Alpha drops to 0 only when a tween will raise it again; without tweens or a fade time the
  // dialog would otherwise stay invisible.
  if (tweens && layout.fadeInMs > 0) {
    dialog.setAlpha(0);
    tweens->to(displayTarget(dialog.handle()), {.alpha = 1}, {.time = layout.fadeInMs});
  }
  return dialog;
}

AlertDialog::AlertDialog(const AlertLayout& layout, ReleaseListener onRelease) : onRelease_(std::move(onRelease)) {
  setPosition(layout.center.x, layout.center.y);
  setScale(layout.scale, layout.scale);
  setHitTestable(true);  // still modal while fading in from alpha 0
}

void AlertDialog::build(const AlertTheme& theme, const AlertContent& content, const AlertLayout& layout) {
  sheet_ = loadWidgetSheet(theme);
  width_ = layout.width;

  // The cover must be the first child: the window is later inserted at index 1, and the buttons
  // have to lie above the cover to get their touches first.
  auto& cover = add<Rect>(kCoverSize, kCoverSize);
  cover.setAlpha(0);
  cover.setHitTestable(true);
  cover.addTouchListener([this](const TouchEvent& touch) { return coverTouched(touch); });

  // Measure the texts first: the window's height follows from them.
  auto window = std::make_unique<Group>();
  const double wrap = width_ - 4 * theme.marginX;  // texts keep two margins from the frame
  Text& title = text(*this, content.title, theme.fontName, theme.titleFontSize, theme.titleColor, wrap);
  // The leading line break leaves an empty line under the title. It is part of the measured body
  // height, so the layout needs no separate gap for it.
  Text& body = text(*this, "\n" + content.text, theme.fontName, theme.textFontSize, theme.textColor, wrap);
  const double titleHeight = title.height(), bodyHeight = body.height();
  const int count = static_cast<int>(content.buttons.size());
  const double buttonHeight = theme.frameSize;
  const double buttonsHeight = count * buttonHeight + std::max(0, count - 1) * kButtonGap;
  // With a title of 20, a body of 60 and two buttons of 40, the buttons take 86 and the window 14
  // + 20 + 60 + 14 + 86 + 14 = 208. Its top is then -104 and the buttons start at 4 and 50; the
  // last ends at 90, one padding above the bottom edge at 104.
  height_ = kPadding + titleHeight + bodyHeight + kPadding + buttonsHeight + kPadding;

  const double top = -height_ / 2;
  drawWindow(*window, sheet_, theme, -width_ / 2, top, width_, height_);
  insert(1, std::move(window));  // above the cover, below the texts
  title.setAnchor(0.5, 0);
  // titleOffsetY moves the title alone; neither the window height nor the body position takes it
  // into account.
  title.setPosition(0, top + kPadding + theme.titleOffsetY);
  body.setAnchor(0.5, 0);
  body.setPosition(0, top + kPadding + titleHeight);

  double buttonTop = top + kPadding + titleHeight + bodyHeight + kPadding;
  for (const std::string& caption : content.buttons) {
    addButton(theme, caption, buttonTop, width_ * layout.buttonWidthFraction);
    buttonTop += buttonHeight + kButtonGap;
  }
}

// Both looks are drawn up front and pressing only swaps their visibility. The group's origin is
// the middle of the button, which buttonCenter() relies on.
void AlertDialog::addButton(const AlertTheme& theme, const std::string& caption, double top, double width) {
  const double height = theme.frameSize;
  auto& group = add<Group>();
  group.setPosition(0, top + height / 2);
  auto& normal = group.add<Group>();
  drawButton(normal, sheet_, theme.buttonFrames, kButtonColor, width, height);
  auto& pressed = group.add<Group>();
  drawButton(pressed, sheet_, theme.pressedButtonFrames, kPressedColor, width, height);
  pressed.setVisible(false);
  Text& label = text(group, caption, theme.fontName, theme.textFontSize, theme.buttonTextColor, 0);
  label.setAnchor(0.5, 0.5);

  // Must be read before the push_back below, when it equals the slot the new record will get. The
  // listener carries this index and not a pointer, because the vector may move its records as it
  // grows.
  const std::size_t index = buttons_.size();
  group.addTouchListener([this, index](const TouchEvent& touch) { return buttonTouched(index, touch); });
  buttons_.push_back({group.handle(), normal.handle(), pressed.handle()});
}

void AlertDialog::showPressed(Button& button, bool pressed) {
  if (DisplayObject* normal = resolve(button.normal)) normal->setVisible(!pressed);
  if (DisplayObject* look = resolve(button.pressed)) look->setVisible(pressed);
}

// Handles touches that land on a button; those that miss the buttons reach coverTouched(). It
// returns true in every case, so the touch counts as handled.
bool AlertDialog::buttonTouched(std::size_t index, const TouchEvent& touch) {
  if (closed_) return true;
  Button& button = buttons_[index];
  switch (touch.phase) {
    case TouchPhase::began:
      button.finger = touch.id;
      showPressed(button, true);
      break;
    case TouchPhase::moved:
      // The finger stays recorded while it is off the button, so sliding back shows the button
      // pressed again. A finger that began elsewhere does not match and presses nothing.
      if (button.finger == touch.id) showPressed(button, true);
      break;
    case TouchPhase::ended:
      if (button.finger == touch.id) {
        // The listener may open another alert or close this one's owner; nothing of this
        // dialog is touched after it is gone.
        closed_ = true;
        // Moved into a local because the member may no longer exist after removeSelf().
        ReleaseListener listener = std::move(onRelease_);
        removeSelf();
        if (listener) listener(static_cast<int>(index) + 1);
      }
      break;
    case TouchPhase::cancelled:
      button.finger = -1;
      showPressed(button, false);
      break;
  }
  return true;
}

// A finger recorded by a button but seen here has left that button, so the button goes back to its
// normal look. The record is cleared only when the touch ends or is cancelled; a mere move keeps
// it for a return.
bool AlertDialog::coverTouched(const TouchEvent& touch) {
  for (Button& button : buttons_) {
    if (button.finger != touch.id) continue;
    showPressed(button, false);
    if (touch.phase == TouchPhase::ended || touch.phase == TouchPhase::cancelled) button.finger = -1;
  }
  return true;  // modal: nothing below hears it
}

void AlertDialog::close() {
  if (closed_) return;
  closed_ = true;
  removeSelf();
}

// Reads what is shown, not which finger is recorded: a finger that has slid off gives false
// although it may still come back. Indexes outside 1 to buttonCount() give false.
bool AlertDialog::isButtonPressed(int index) const {
  if (index < 1 || index > buttonCount()) return false;
  const DisplayObject* look = resolve(buttons_[index - 1].pressed);
  return look && look->isVisible();
}

// Returns the origin for an index out of range or a button whose group no longer resolves.
Point AlertDialog::buttonCenter(int index) const {
  if (index < 1 || index > buttonCount()) return {};
  const DisplayObject* group = resolve(buttons_[index - 1].group);
  return group ? group->localToContent({0, 0}) : Point{};
}

}  // namespace platform
