#include "menus/about_screen.h"

#include "app/game_context.h"
#include "menus/wheel.h"

namespace {

const WheelScreen kAboutScreen{"MENU_ABOUT", &AppState::menuAboutMainLayer, &AppState::buttonMenuAboutTable,
                               336,          platform::Point{58.5, 26},     menuAboutTouchListener};

}  // namespace

void showMenuAbout(GameContext& game, bool forward) {
  showWheelScreen(game, kAboutScreen, {.from = forward ? 12.0 : -12.0});
}

void hideMenuAbout(GameContext& game, bool forward) {
  hideWheelScreen(game, kAboutScreen, {.to = forward ? -12.0 : 12.0, .invisibleAtEnd = false});
}

void menuAboutTouchListener(GameContext& game, const MenuButton& button, const platform::TouchEvent& event) {
  // The screen's presses come with its contents.
}
