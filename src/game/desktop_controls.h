// desktop_controls: the cell, the stillo buttons and the pause on a keyboard or a game
// controller. Left/Right, A/D, the controller's shoulders and its left stick turn the cell by 3
// degrees a frame while held, through the same gravity mapping as a finger and only when a
// finger could turn it (never during auto-rotation); Space and Shift (controller A and B) press
// the hero's and the brother's stillo buttons, a second press releasing as a touch does; P
// (controller Start) pauses and resumes. Off a running level, controller B is the back key.
#pragma once
#include "app/game_context.h"
#include "platform/input/input_events.h"

inline constexpr double kKeyTurnDegreesPerFrame = 3;

// Registers the key and per-frame listeners (once, with the in-game interface).
void installDesktopControls(GameContext& game);
bool desktopKeyListener(GameContext& game, const platform::KeyEvent& event);
void turnWithHeldKeys(GameContext& game);
