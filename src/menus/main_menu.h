// main_menu: the first screen after start-up and the root of the wheel: the title with its
// language's subtitle and three buttons, "play" (to the world choice), "options" (to the
// settings) and "more apps", which does nothing. Shown at wheel angle 0 with no brake.
#pragma once
#include "platform/input/input_events.h"

struct GameContext;
struct MenuButton;

void showMenuMain(GameContext& game, bool forward);
void hideMenuMain(GameContext& game, bool forward);
void menuMainTouchListener(GameContext& game, const MenuButton& button, const platform::TouchEvent& event);

// The three labels, right-aligned 64 points right of their buttons, in menuFont.
void createMenuMainTexts(GameContext& game);
void updateMenuMainTexts(GameContext& game);
