// about_screen: the credits, two steps forward from the main menu behind the settings
// (wheel angle 336, brake at (58.5, 26)). Its layer is not made invisible when it turns out.
#pragma once
#include "platform/input/input_events.h"

struct GameContext;
struct MenuButton;

void showMenuAbout(GameContext& game, bool forward);
void hideMenuAbout(GameContext& game, bool forward);
void menuAboutTouchListener(GameContext& game, const MenuButton& button, const platform::TouchEvent& event);

// The maker button's label and the fifteen credit lines (Russian has its own layout).
void createMenuAboutTexts(GameContext& game);
void updateMenuAboutTexts(GameContext& game);
