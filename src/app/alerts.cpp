/*
 * Stacks alerts newest first and answers their listeners with a "clicked" event, whether a button
 * is released or the newest alert is closed from code. showAlert puts the name, the listener and
 * the dialog handle at the front of three lists that must stay in step. Both ways of closing go
 * through takeOffStack, which removes the entries before the listener runs. setUpAlertTheme must
 * come first for a dialog to appear.
 */
#include "app/alerts.h"

#include <algorithm>

#include "app/game_context.h"
#include "platform/display/group.h"
#include "platform/display/viewport.h"
#include "platform/files/files.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr double kTabletScale = 0.66;
constexpr double kTabletWidth = 0.65, kPhoneWidth = 0.85;

platform::AlertTheme theme7(const platform::Files& files, const std::string& fontName) {
  platform::AlertTheme theme;
  theme.widgetSheetPath = files.resourcePath("themes/theme_7/gfx_widgets.png").string();
  theme.sheetSize = 200;
  theme.frameSize = 40;
  theme.fontName = fontName;
  theme.titleFontSize = 16;
  theme.textFontSize = 16;
  const float grey = 35 / 255.f;
  theme.titleColor = {grey, grey, grey};
  theme.textColor = {grey, grey, grey};
  theme.buttonTextColor = {1, 1, 1};
  theme.titleOffsetY = 0;
  theme.marginX = 8;
  return theme;
}

// Takes the named alert off both stacks and answers its listener.
AlertListener takeOffStack(GameContext& game, const std::string& name) {
  AppState& app = game.appState;
  AlertListener listener;
  auto it = std::find(app.userIsViewingAlert.begin(), app.userIsViewingAlert.end(), name);
  if (it != app.userIsViewingAlert.end()) {
    const auto index = it - app.userIsViewingAlert.begin();
    app.userIsViewingAlert.erase(it);
    // Name and listener are paired by position alone; if the listener list is shorter, the name
    // still goes and an empty listener is returned.
    if (index < static_cast<std::ptrdiff_t>(app.alertHandler.size())) {
      listener = std::move(app.alertHandler[index]);
      app.alertHandler.erase(app.alertHandler.begin() + index);
    }
  }
  auto& open = game.alertToolkit.open;
  auto dialog = std::find_if(open.begin(), open.end(), [&](auto& entry) { return entry.first == name; });
  if (dialog != open.end()) open.erase(dialog);
  return listener;
}

}  // namespace

void setUpAlertTheme(GameContext& game, platform::Group& layer, const platform::Files& files,
                     const std::string& fontName, bool isTablet, const platform::Viewport* viewport) {
  AlertToolkit& toolkit = game.alertToolkit;
  toolkit.layer = &layer;
  toolkit.viewport = viewport;
  toolkit.theme = theme7(files, fontName);
  toolkit.isTablet = isTablet;
  toolkit.GUIScale = isTablet ? kTabletScale : 1;
}

void showAlert(GameContext& game, const std::string& title, const std::string& text,
               const std::vector<std::string>& buttons, AlertListener listener) {
  // The random number tells alerts with the same title apart, since they are looked up by name.
  const int number = game.runtime ? game.runtime->random().integer(1, 100000) : 1;
  const std::string name = title + std::to_string(number);
  AppState& app = game.appState;
  app.userIsViewingAlert.insert(app.userIsViewingAlert.begin(), name);
  app.alertHandler.insert(app.alertHandler.begin(), std::move(listener));

  AlertToolkit& toolkit = game.alertToolkit;
  platform::ObjectHandle dialog;
  if (toolkit.layer) {
    const double screenWidth = toolkit.viewport ? toolkit.viewport->visibleWidth() : platform::kContentWidth;
    platform::AlertLayout layout;
    layout.center = {platform::kContentWidth / 2, platform::kContentHeight / 2};
    // A visible width of 320 gives 272 on a phone and 208 on a tablet.
    layout.width = (toolkit.isTablet ? kTabletWidth : kPhoneWidth) * screenWidth;
    layout.scale = toolkit.GUIScale;
    layout.buttonWidthFraction = 0.87;
    layout.fadeInMs = 500;
    // The name is captured by value because the callback outlives this call; game is held by
    // reference and must outlive the dialog.
    auto released = [&game, name](int index) {
      if (AlertListener listener = takeOffStack(game, name)) listener({"clicked", index});
    };
    dialog = platform::AlertDialog::open(*toolkit.layer, toolkit.theme, {title, text, buttons}, layout,
                                         game.runtime ? &game.runtime->tweens() : nullptr, released)
                 .handle();
  }
  // Without a layer the handle stays null but is still entered, keeping this list in the alert
  // stack's order.
  toolkit.open.insert(toolkit.open.begin(), {name, dialog});
}

bool closeNewestAlert(GameContext& game) {
  AppState& app = game.appState;
  if (app.userIsViewingAlert.empty()) return false;
  // A copy, because takeOffStack erases the string this would otherwise refer to.
  const std::string name = app.userIsViewingAlert.front();
  for (const auto& [openName, handle] : game.alertToolkit.open) {
    if (openName != name) continue;
    if (auto* dialog = platform::resolveAs<platform::AlertDialog>(handle)) dialog->close();
    break;
  }
  // The listener is called after its alert has left the lists, so it can open another one; it
  // receives index 1 whatever buttons were shown.
  if (AlertListener listener = takeOffStack(game, name)) listener({"clicked", 1});
  return true;
}
