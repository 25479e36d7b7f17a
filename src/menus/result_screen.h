// result_screen: the board that drops in after an attempt has ended and its comics are over.
// It tells the time (a record when strictly better than the stored best, or the first one,
// with the cup), records the achievements of the result, and offers home, again and next,
// where next may take the skip offered for the highest open level.
#pragma once
#include "platform/input/input_events.h"

struct GameContext;
struct MenuButton;

void showMenuOver(GameContext& game);
void hideMenuOver(GameContext& game);
void removeMenuOverListeners(GameContext& game);
void menuOverTouchListener(GameContext& game, const MenuButton& button, const platform::TouchEvent& event);
// The back key: home, without the press effects.
void menuOverGoHome(GameContext& game);
void showWorldFinishedMessage(GameContext& game);
void playLevelFromResult(GameContext& game);

// The result line, made once with the other menu texts.
void createMenuOverTexts(GameContext& game);

// Frames of the next button.
inline constexpr int kNextLevelFrame = 1, kNothingFurtherFrame = 3, kSkipFrame = 4;
// What a skipped level counts: 11 minutes 11 seconds.
inline constexpr double kSkippedLevelSeconds = 671;
