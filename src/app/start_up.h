// start_up: the chain of start-up steps from the first loading bar to the main menu.
//
// Each step runs in its own timer event and schedules the next, so the loading bar the
// previous step set is drawn before the next step's loading begins:
//   A (load time)  bar 1; language and menu font; alert theme; tablet and GUI scale;
//                  the application-event listener                        → 200 ms → B
//   B              bars 2-4 made, bar 2 shown; stored progress read      → 100 ms → C
//   C              thunder sounds and menu music loaded; the last world's
//                  "_000" document preloaded; timeOfFirstStart written once → 200 ms → D
//   D              bar 3; the last world's background loaded, whose set-up chain
//                  (200 + 200 ms) ends in E after the heavy-step wait
//   E              shared sprites, particle images, in-game interface; bar 4 → wait → F
//   F              every menu document and its texts; the bars removed   → wait → G
//   G              the main menu turns in; five channels reserved; menu music 100 ms
//                  later when sound is on; the back key listener
// The heavy-step wait is 500 ms on "FIRE" builds and 200 ms otherwise.
#pragma once

struct GameContext;

void startUpStepA(GameContext& game);
void startUpStepB(GameContext& game);
void startUpStepC(GameContext& game);
void startUpStepD(GameContext& game);
void preloadSharedSprites(GameContext& game);  // step E
void startUpStepF(GameContext& game);
void startUpStepG(GameContext& game);

inline constexpr int kReservedAudioChannels = 5;
