// game_context: everything the game code shares, in one place, so that a test can make a
// fresh game. The context does not own the platform: `runtime` is set by startGame and
// stays null in tests that need no clock.
#pragma once
#include <array>
#include <memory>

#include "app/alert_toolkit.h"
#include "app/build_switches.h"
#include "app/device.h"
#include "app/localization.h"
#include "app/localization_fonts.h"
#include "app/screen_calls.h"
#include "app/settings_store.h"
#include "app/shared_records.h"
#include "app/stash.h"
#include "loader/kp_engine_scope.h"
#include "platform/runtime/connection.h"

namespace platform {
class Runtime;
struct Engine;
}  // namespace platform

struct GameContext {
  // First, so that it ends last: the loaders in the records go while their engine is bound.
  std::unique_ptr<KPEngineScope> loaderEngine;
  BuildSwitches switches;
  DeviceInfo device = DeviceInfo::current();
  AppState appState;
  std::array<World, kNumberOfWorlds> worlds;  // world W at W - 1
  int currentWorld = 1;
  GameState gameState;
  LevelObjects levelObjects;
  Stash<platform::TimerId> timerStash;
  Stash<platform::TweenId> transitionStash;
  Stash<platform::TweenId> gtStash;
  SettingsStore settings;
  platform::Connection settingsWriter;    // writes queued saves between frames while the game runs
  platform::Connection cursorDuringPlay;  // lets an idle mouse cursor hide while a level is played
  platform::Runtime* runtime = nullptr;
  platform::Engine* engine = nullptr;  // set by startGame; null in tests that need no platform
  ScreenCalls screens;
  AlertToolkit alertToolkit;
  Localizer localizer;
  MenuFonts fonts;  // menuFont and the alert theme's font, set by setCorrectFont

  World& world(int number) { return worlds.at(static_cast<std::size_t>(number - 1)); }
};
