// settings_screen: the options on the wheel one step forward from the main menu (wheel angle
// 348, brake at (55.5, 27.3)); the about screen lies one step further.
#pragma once
#include "platform/input/input_events.h"

struct GameContext;
struct MenuButton;

void showMenuSettings(GameContext& game, bool forward);
void hideMenuSettings(GameContext& game, bool forward);
void menuSettingsTouchListener(GameContext& game, const MenuButton& button, const platform::TouchEvent& event);

void createMenuSettingsTexts(GameContext& game);
void updateMenuSettingsTexts(GameContext& game);
