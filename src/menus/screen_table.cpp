/*
 * Binds the functions of the menus and the game to one game context and stores them in its call
 * table. Code that holds the context can then call a screen without including its header.
 */
#include "menus/screen_table.h"

#include "app/game_context.h"
#include "game/game_calls.h"
#include "game/music.h"
#include "game/world_backgrounds.h"
#include "menus/comics.h"
#include "menus/main_menu.h"
#include "menus/prison_choice.h"
#include "menus/result_screen.h"
#include "menus/wheel.h"

void installScreenCalls(GameContext& game) {
  ScreenCalls& s = game.screens;
  // Runs first, so a slot filled both there and here ends up with the version below.
  installGameCalls(game);
  // Each entry refers to this very game object, so a copied context would still call into the
  // original one.
  s.preloadWorldDocument = [&game](int world) { preloadWorldDocument(game, world); };
  s.loadWorldParallax = [&game] { loadWorldParallax(game); };
  s.createMenus = [&game] { createMenus(game); };
  s.updateMenuTexts = [&game] { updateMenuTexts(game); };
  s.startDelayedBackgroundAudiolistener = [&game] { startDelayedBackgroundAudiolistener(game); };
  s.onKeyEvent = [&game](const platform::KeyEvent& event) { return onKeyEvent(game, event); };
  s.showMenuMain = [&game](bool forward) { showMenuMain(game, forward); };
  s.hideMenuMain = [&game](bool forward) { hideMenuMain(game, forward); };
  s.showMenuChoosePrison = [&game](bool forward) { showMenuChoosePrison(game, forward); };
  s.hideMenuChoosePrison = [&game](bool forward) { hideMenuChoosePrison(game, forward); };
  s.showMenuOver = [&game] { showMenuOver(game); };
  s.showComicPanels = [&game](const std::string& fileName) { showComicPanels(game, fileName); };
}
