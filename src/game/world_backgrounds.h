// world_backgrounds: each world's animated background scene and its first ("_000") document.
//
// A world's background is a document with a layer "MAIN_LAYER", a scrolling parallax
// "Parallax_1" and a light sprite "Licht"; only the current world's is loaded. Loading is a
// chain of delayed steps (load, 200 ms, set up, 200 ms, ready) so that the screen keeps
// drawing in between. During start-up (`preloadParallax`) the chain ends in the shared
// sprites step instead of entering the world. The preload document holds a sprite of every
// sheet the world uses and stays loaded, hidden, so those sheets stay in memory between levels.
// The light sprite "Licht" doubles as the rotation touch area, so its touchable extent breathes
// with its scale.
#pragma once
#include <string>

struct GameContext;

// "Stillo_Lvl_W" + two-digit world + "_0" + two-digit level + ".pkps"; level 0 is the preload.
std::string levelFileName(int world, int level);
// "ParallaxWorld" + two-digit world + ".pkps".
std::string worldBackgroundFileName(int world);
// "World" + world + ".mp3".
std::string worldMusicFileName(int world);

void loadWorldParallax(GameContext& game);
void setUpWorldParallax(GameContext& game);
void worldParallaxReady(GameContext& game);
void unloadWorldParallax(GameContext& game, int world);

void preloadWorldDocument(GameContext& game, int world);
void removeWorldPreload(GameContext& game, int world);

// Entering the world from the prison choice: the background shows and scrolls, its light
// pulses, the world's music fades in, and 1.5 s later the level is loaded.
void enterWorldFromMenu(GameContext& game);
void menuBackgroundIsHidden(GameContext& game);

// Back to the menus (the result screen's home): the grey cover fades in over the background,
// whose scrolling then pauses; the menu music fades in at once. Background and music stay loaded.
void returnToMenuScene(GameContext& game, int world);
void worldParallaxIsHidden(GameContext& game);

// The pause menu and the end paths.
void pauseParallaxScrolling(GameContext& game);
void unPauseParallaxScrolling(GameContext& game);
