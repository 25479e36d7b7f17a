// level_end: how an attempt stops. Every end first stops input, the timer and the physics
// world; a death or "again" replays the level at once, a stop leaves it for the result screen.
#pragma once
#include "app/game_context.h"
#include "platform/input/input_events.h"

// A death: play stops at once; heroDied follows 1200 ms later.
void hostileCollisionCleanupStart(GameContext& game);
void heroDied(GameContext& game);

// The tenth failed attempt in a row at the world's highest open level offers to skip it; either
// answer marks the level under "skip_world_" + W, "OK" leaves it for the result screen.
inline constexpr int kSkipOfferTries = 10;
void offerSkip(GameContext& game);
void skipLevelAlertListener(GameContext& game, const AlertEvent& event);
// The loaded level is the one the skip was offered for.
bool levelIsSkippable(const GameContext& game);

// The pause menu's ends.
bool playAgainButtonListener(GameContext& game, const platform::TouchEvent& event);
void stopLevel(GameContext& game);

void endLevel(GameContext& game);
void slideLevelOut(GameContext& game);
void replayLevelAfterSlideOut(GameContext& game);
void finishLevelAfterSlideOut(GameContext& game);
void showComicAfterLevelFinished(GameContext& game);
