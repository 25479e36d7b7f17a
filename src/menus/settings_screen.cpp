#include "menus/settings_screen.h"

#include "app/game_context.h"
#include "menus/wheel.h"

namespace {

const WheelScreen kSettingsScreen{"MENU_SETTINGS",
                                  &AppState::menuSettingsMainLayer,
                                  &AppState::buttonMenuSettingsTable,
                                  348,
                                  platform::Point{55.5, 27.3},
                                  menuSettingsTouchListener};

}  // namespace

void showMenuSettings(GameContext& game, bool forward) {
  if (forward) {
    showWheelScreen(game, kSettingsScreen, {.from = 12, .wheelFrom = 360});
  } else {
    showWheelScreen(game, kSettingsScreen, {.from = -12});
  }
}

void hideMenuSettings(GameContext& game, bool forward) {
  hideWheelScreen(game, kSettingsScreen, {.to = forward ? -12.0 : 12.0});
}

void menuSettingsTouchListener(GameContext& game, const MenuButton& button, const platform::TouchEvent& event) {
  // The screen's presses come with its contents.
}
