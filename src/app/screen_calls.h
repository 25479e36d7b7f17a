// screen_calls: the operations of the screens above the app layer, looked up by the layers
// that may not include them. The menus fill the table when they are created; the game and
// the start-up chain call through it. An empty slot means the screen is not there (a test
// without menus) and the call does nothing.
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "platform/input/input_events.h"

struct ScreenCalls {
  // Start-up, steps C to G.
  std::function<void(int world)> preloadWorldDocument;
  std::function<void()> loadWorldParallax;
  std::function<void()> createGameUI;
  std::function<void()> createMenus;
  std::function<void()> updateMenuTexts;
  std::function<void()> startDelayedBackgroundAudiolistener;
  // The back key's listener; answers whether the key was handled.
  std::function<bool(const platform::KeyEvent&)> onKeyEvent;
  // Screens the game returns to or opens.
  std::function<void(bool forward)> showMenuMain;
  std::function<void(bool forward)> hideMenuMain;
  std::function<void(bool forward)> showMenuChoosePrison;
  std::function<void(bool forward)> hideMenuChoosePrison;
  std::function<void()> showMenuOver;
  std::function<void(const std::string& fileName)> showComicPanels;
  // The hand-off from the prison choice into a level.
  std::function<void()> startChosenLevel;
  // A running level's pause, for the suspend event.
  std::function<void()> pauseGame;
};

// Calls `slot` with `args` when it is filled.
template <typename Slot, typename... Args>
void callScreen(const Slot& slot, Args&&... args) {
  if (slot) slot(std::forward<Args>(args)...);
}
