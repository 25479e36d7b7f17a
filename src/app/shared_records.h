// shared_records: the records every part of the game reads and writes.
// Display objects, sprites and layers are held by non-owning handles (they go inert when the
// object is removed); loaders are shared so that whoever made one decides when it goes.
// `appState` and `gameState` grow with the screens and gameplay that fill them.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/runtime/easing.h"
#include "platform/runtime/event.h"
#include "platform/runtime/timers.h"
#include "platform/runtime/tweens.h"

class KappelLoader;

inline constexpr int kNumberOfWorlds = 4;
inline constexpr int kLevelsPerWorld = 25;

// An achievement's name and its identifier at the game service (there is no service, so the
// identifiers stay empty).
struct Achievement {
  std::string name;
  std::string serviceId;
};
std::vector<Achievement> achievementCatalogue();

// What an alert's listener hears: action "clicked" and the 1-based index of the button.
struct AlertEvent {
  std::string_view action;
  int index = 0;
};
using AlertListener = std::function<void(const AlertEvent&)>;

struct AppState {
  int maxNoOfWorlds = kNumberOfWorlds;
  std::vector<Achievement> achievementsTable = achievementCatalogue();
  double wheelHubDistance = 1919.924;
  bool sfxOn = true;
  platform::ObjectHandle menuBGGroup;
  platform::ObjectHandle background;
  platform::ObjectHandle blackBG;
  bool isFirstComic = true;
  std::vector<platform::ObjectHandle> buttonMenuMainTable, buttonMenuSettingsTable, buttonMenuAboutTable,
      buttonMenuChooseWorldTable, buttonMenuChoosePrisonTable, buttonMenuNewComicsTable, buttonMenuOverTable;
  bool startTimerNow = true;
  std::vector<std::string> userIsViewingAlert;                     // newest first
  std::vector<AlertListener> alertHandler;                         // same order; empty entry: no listener
  std::map<int, platform::ObjectHandle> tableParallaxesMainLayer;  // by world
  std::map<int, std::shared_ptr<KappelLoader>> tableParallaxLoader;
  double parallaxSpeed = 10;
  std::optional<int> parallaxLoaded;
  std::vector<platform::TweenId> parallaxBGW01TableTween;
  platform::Easing menuTurnEasing = platform::easing::outBack;

  // Set during start-up.
  platform::ObjectHandle loadingScreen1, loadingScreen2, loadingScreen3, loadingScreen4;
  double timeOfFirstStart = 0;  // seconds since 1970
  bool buttonAnimationIsOver = false;
  platform::SoundHandle sndLighning1, sndLighning2, sndLighning3, musicMenu;
  bool menuMusicIsPlaying = false;
  bool preloadParallax = false;
  platform::ObjectHandle particleHeroPooof, particleCup, particleSmoke, particleRing;

  // Set by the screens and the level.
  std::optional<std::string> userIsViewing;  // none while a screen turns
  int loadedLevelNumber = 0;
  std::string loadedLevelName;
  int levelTries = 0;
  bool levelSolved = false;
  double levelPlayingTimeSec = 0;
  double levelPlayingBestTimeSec = -1;
  bool gameIsPlayed = false;
  bool gamePaused = false;
};

struct World {
  bool implemented = true;
  int maxLevel = kLevelsPerWorld;
  int highestLevel = 1;  // the highest level that may be played
  bool finishedInfoShown = false;
};

struct GameState {
  bool useSnapshotFilters = true;
  std::string startLocale;
  platform::ObjectHandle logoSubtile;
  double playingTime = 0;  // seconds
  double oldPlayingTime = 0;
  platform::ObjectHandle myRotatingGearMain, myGearBrakeMain;

  // Shared effect sprites, made once at start-up and only moved, shown and hidden.
  platform::ObjectHandle myExplodingEye, myChargedHero, myBrotherExplodingEye, myChargedBrother;
  platform::ObjectHandle myAnimatedStilloButtonUP, myAnimatedStilloButtonDOWN, myAnimatedStilloButtonOverlay;
  platform::ObjectHandle myAnimatedBrotherButtonUP, myAnimatedBrotherButtonDOWN, myAnimatedBrotherButtonOverlay;
  std::array<platform::ObjectHandle, kNumberOfWorlds> myRotatingGear;  // world W at W - 1
  platform::ObjectHandle myFingerTouch;
  int myChargedBrothersCounter = 0;
};

struct LevelObjects {
  std::shared_ptr<KappelLoader> levelLoader;
  platform::ObjectHandle levelMainLayer;
};
