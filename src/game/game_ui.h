// game_ui: the controls around a running level, built once and reused by every level: the top
// bar (time, level number, pause/play, and the stop and again buttons of the pause menu), one
// stillo button per character with presses, the dead zone over the turning centre, and the
// gear wheel of auto-rotating levels. An attempt's interface slides in (1.5 s delay, 0.6 s
// slide), plays, may pause, and slides out; which control answers in each state:
//
//   state                      rotation        stillo buttons            pause/play  stop, again
//   sliding in                 no              no                        no          no
//   tip on screen              no              no                        no          no
//   playing                    unless auto     while presses or held     yes         no
//   paused                     no              no                        yes (play)  yes
//   ended                      no              no                        no          no
#pragma once
#include "app/game_context.h"
#include "game/who.h"

void createGameUI(GameContext& game);

void showComicBeforeUI(GameContext& game);
void showGameUI(GameContext& game);
void startLevelPlay(GameContext& game);
void hideGameUI(GameContext& game);
void gameUIIsHidden(GameContext& game);

void showGameUIStilloButton(GameContext& game, Who who);
void hideGameUIStilloButton(GameContext& game, Who who);

void delayedMoveLevelOnScreen(GameContext& game);
void showLevelTime(GameContext& game);
void showBestLevelTime(GameContext& game);

void pauseGame(GameContext& game);
void unPauseGame(GameContext& game);
// The pause and play buttons' touch: pauses or resumes.
bool pauseButtonListener(GameContext& game, const platform::TouchEvent& event);

// The listeners of play: stillo circles, pause and play, and (when asked) the rotation area.
void attachPlayListeners(GameContext& game, bool withRotation);
void detachStilloListeners(GameContext& game);
void detachPauseListeners(GameContext& game);
