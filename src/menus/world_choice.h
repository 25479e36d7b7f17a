// world_choice: the four worlds, one step forward from the main menu (wheel angle 348, brake
// at (55.5, 27.3)); the prison choice lies one step further.
#pragma once
#include "platform/input/input_events.h"

struct GameContext;
struct MenuButton;

void showMenuChooseWorld(GameContext& game, bool forward);
void hideMenuChooseWorld(GameContext& game, bool forward);
void menuChooseWorldTouchListener(GameContext& game, const MenuButton& button, const platform::TouchEvent& event);

// The world names and world times on the buttons, in the current menu font and language.
void createMenuChooseWorldTexts(GameContext& game);
void updateMenuChooseWorldTexts(GameContext& game);
