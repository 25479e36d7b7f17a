#include "menus/world_choice.h"

#include "app/game_context.h"
#include "menus/wheel.h"

namespace {

const WheelScreen kWorldScreen{"MENU_WORLD", &AppState::menuChooseWorldMainLayer, &AppState::buttonMenuChooseWorldTable,
                               348,          platform::Point{55.5, 27.3},         menuChooseWorldTouchListener};

}  // namespace

void showMenuChooseWorld(GameContext& game, bool forward) {
  if (forward) {
    showWheelScreen(game, kWorldScreen, {.from = 12, .wheelFrom = 360});
  } else {
    showWheelScreen(game, kWorldScreen, {.from = -12});
  }
}

void hideMenuChooseWorld(GameContext& game, bool forward) {
  hideWheelScreen(game, kWorldScreen, {.to = forward ? -12.0 : 12.0});
}

void menuChooseWorldTouchListener(GameContext& game, const MenuButton& button, const platform::TouchEvent& event) {
  // The screen's presses come with its contents.
}
