// prison_choice: the 25 prisons of the current world, two steps forward from the main menu
// (wheel angle 336, brake at (58.5, 26)). Going forward means into a level: the wheel turns
// on to 324 and fades away with its gear. Coming back from a level brings the wheel back
// above the world background first, so the turn starts after 1.0 s instead of 0.3 s.
#pragma once
#include "platform/input/input_events.h"

struct GameContext;
struct MenuButton;

void showMenuChoosePrison(GameContext& game, bool forward);
void hideMenuChoosePrison(GameContext& game, bool forward);
void menuChoosePrisonTouchListener(GameContext& game, const MenuButton& button, const platform::TouchEvent& event);

// Numbers, times, colours and frames of the prison buttons for the current world; at every
// show and after a language change.
void updatePrisonButtons(GameContext& game);
void createMenuChoosePrisonTexts(GameContext& game);
