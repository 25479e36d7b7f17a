#include "menus/prison_choice.h"

#include "app/game_context.h"
#include "menus/wheel.h"

namespace {

const WheelScreen kPrisonScreen{"MENU_PRISON",
                                &AppState::menuChoosePrisonMainLayer,
                                &AppState::buttonMenuChoosePrisonTable,
                                336,
                                platform::Point{58.5, 26},
                                menuChoosePrisonTouchListener};

}  // namespace

void showMenuChoosePrison(GameContext& game, bool forward) {
  if (forward) {
    showWheelScreen(game, kPrisonScreen, {.from = 12});
  } else {
    showWheelScreen(game, kPrisonScreen, {.from = -12, .bringWheelBack = true, .delaySeconds = 1.0});
  }
}

void hideMenuChoosePrison(GameContext& game, bool forward) {
  if (forward) {
    hideWheelScreen(game, kPrisonScreen, {.to = -12, .wheelAway = true});
  } else {
    hideWheelScreen(game, kPrisonScreen, {.to = 12});
  }
}

void menuChoosePrisonTouchListener(GameContext& game, const MenuButton& button, const platform::TouchEvent& event) {
  // The screen's presses come with its contents.
}
