// shared_records: the records every part of the game reads and writes.
// Display objects, sprites and layers are held by non-owning handles (they go inert when the
// object is removed); loaders are shared so that whoever made one decides when it goes.
// `appState` and `gameState` grow with the screens and gameplay that fill them.
// Beside each record, forEachField names the fields a state dump shows, once, under their
// own names: add a field there when you add it to the record.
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
#include "platform/physics/physics_types.h"
#include "platform/runtime/connection.h"
#include "platform/runtime/easing.h"
#include "platform/runtime/event.h"
#include "platform/runtime/signal.h"
#include "platform/runtime/timers.h"
#include "platform/runtime/tweens.h"

class KappelLoader;
class KPParallaxNode;
namespace platform {
class ParticleImages;
class ParticleSystem;
}  // namespace platform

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

// A button of a menu document: its sprite, the texts the game puts beside it in the screen's
// layer (the label, and a time on world and prison buttons), and its touch listener while
// its screen is shown.
struct MenuButton {
  platform::ObjectHandle sprite;
  platform::ObjectHandle buttonText, buttonTime;
  platform::ListenerId touchListener = 0;
};

template <class Visit>
void forEachField(const MenuButton& b, Visit&& visit) {
  visit("sprite", b.sprite);
  visit("buttonText", b.buttonText);
  visit("buttonTime", b.buttonTime);
}

struct AppState {
  int maxNoOfWorlds = kNumberOfWorlds;
  std::vector<Achievement> achievementsTable = achievementCatalogue();
  double wheelHubDistance = 1919.924;
  bool sfxOn = true;
  platform::ObjectHandle menuBGGroup;
  platform::ObjectHandle background;
  platform::ObjectHandle blackBG;
  bool isFirstComic = true;
  std::vector<MenuButton> buttonMenuMainTable, buttonMenuSettingsTable, buttonMenuAboutTable,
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
  platform::Connection applicationEventListener, keyListener;

  // The menu documents, loaded once and never unloaded.
  std::shared_ptr<KappelLoader> menuWheelLoader, menuMainLoader, menuSettingsLoader, menuAboutLoader,
      menuChooseWorldLoader, menuChoosePrisonLoader, menuNewComicsLoader, menuOverLoader;
  platform::ObjectHandle menuWheelMainLayer, menuMainMainLayer, menuSettingsMainLayer, menuAboutMainLayer,
      menuChooseWorldMainLayer, menuChoosePrisonMainLayer, menuNewComicsMainLayer, menuOverMainLayer;
  platform::ObjectHandle menuMainTitleStillo;
  std::array<platform::ObjectHandle, kNumberOfWorlds + 1> worldLocks;  // by world number, 2 … 4
  platform::ObjectHandle prisonStatsCup;
  platform::ObjectHandle gameOverText;          // the result screen's line
  platform::ObjectHandle menuNewComicsImage;    // the comic panel on show
  platform::Connection gearWheelFrameListener;  // turnMainUIGearWheelWithBigWheelListener

  // Set by the screens and the level.
  std::optional<std::string> userIsViewing;       // none while a screen turns
  std::vector<platform::ObjectHandle> aboutText;  // the fifteen credit lines of the about screen
  platform::SoundHandle musicCredits;             // only while the about screen is shown or turning out
  int loadedLevelNumber = 0;
  std::string loadedLevelName;
  int levelTries = 0;
  bool levelSolved = false;
  double levelPlayingTimeSec = 0;
  double levelPlayingBestTimeSec = -1;
  bool gameIsPlayed = false;
  bool gamePaused = false;
  platform::TimerId levelPlayingTimeTimer = 0;

  // The level being played, from its spiral's level record.
  double levelAutoRotation = 0;                                 // degrees a frame; 0: the player turns the cell
  int noOfStillosForLevel = 0, noOfBrotherStillosForLevel = 0;  // presses left
  int noOfStillosForLevelAtStart = 0, noOfBrotherStillosForLevelAtStart = 0;
  bool startLevelPhysicsOffscreen = false;
  std::vector<std::string> comicPanelAfter;

  // The current world's background: its light is also the cell's turning handle.
  std::map<int, std::weak_ptr<KPParallaxNode>> myParallax;  // "Parallax_1" of each loaded background
  platform::ObjectHandle parallaxLight;
  platform::TweenId parallaxLightTween1 = 0, parallaxLightTween3 = 0;
  std::vector<platform::ObjectHandle> parallaxBGW01Table;
  platform::ObjectHandle blackhole, blackhole2;
  platform::TweenId blackholeTween1 = 0, blackholeTween2 = 0, blackhole2Tween1 = 0, blackhole2Tween2 = 0;
  platform::SoundHandle parallaxMusic;
  int tmpParallaxNo = 0;
  // The world's "_000" document, kept loaded so that its sheets stay in memory.
  std::shared_ptr<KappelLoader> worldPreloadLoader;
  int worldPreloadNumber = 0;
};

template <class Visit>
void forEachField(const AppState& a, Visit&& visit) {
  visit("maxNoOfWorlds", a.maxNoOfWorlds);
  visit("wheelHubDistance", a.wheelHubDistance);
  visit("sfxOn", a.sfxOn);
  visit("menuBGGroup", a.menuBGGroup);
  visit("background", a.background);
  visit("blackBG", a.blackBG);
  visit("isFirstComic", a.isFirstComic);
  visit("buttonMenuMainTable", a.buttonMenuMainTable);
  visit("buttonMenuSettingsTable", a.buttonMenuSettingsTable);
  visit("buttonMenuAboutTable", a.buttonMenuAboutTable);
  visit("buttonMenuChooseWorldTable", a.buttonMenuChooseWorldTable);
  visit("buttonMenuChoosePrisonTable", a.buttonMenuChoosePrisonTable);
  visit("buttonMenuNewComicsTable", a.buttonMenuNewComicsTable);
  visit("buttonMenuOverTable", a.buttonMenuOverTable);
  visit("startTimerNow", a.startTimerNow);
  visit("userIsViewingAlert", a.userIsViewingAlert);
  visit("tableParallaxesMainLayer", a.tableParallaxesMainLayer);
  visit("parallaxSpeed", a.parallaxSpeed);
  visit("parallaxLoaded", a.parallaxLoaded);
  visit("loadingScreen1", a.loadingScreen1);
  visit("loadingScreen2", a.loadingScreen2);
  visit("loadingScreen3", a.loadingScreen3);
  visit("loadingScreen4", a.loadingScreen4);
  visit("timeOfFirstStart", a.timeOfFirstStart);
  visit("buttonAnimationIsOver", a.buttonAnimationIsOver);
  visit("sndLighning1", a.sndLighning1);
  visit("sndLighning2", a.sndLighning2);
  visit("sndLighning3", a.sndLighning3);
  visit("musicMenu", a.musicMenu);
  visit("menuMusicIsPlaying", a.menuMusicIsPlaying);
  visit("preloadParallax", a.preloadParallax);
  visit("particleHeroPooof", a.particleHeroPooof);
  visit("particleCup", a.particleCup);
  visit("particleSmoke", a.particleSmoke);
  visit("particleRing", a.particleRing);
  visit("userIsViewing", a.userIsViewing);
  visit("aboutText", a.aboutText);
  visit("loadedLevelNumber", a.loadedLevelNumber);
  visit("loadedLevelName", a.loadedLevelName);
  visit("levelTries", a.levelTries);
  visit("levelSolved", a.levelSolved);
  visit("levelPlayingTimeSec", a.levelPlayingTimeSec);
  visit("levelPlayingBestTimeSec", a.levelPlayingBestTimeSec);
  visit("gameIsPlayed", a.gameIsPlayed);
  visit("gamePaused", a.gamePaused);
  visit("levelAutoRotation", a.levelAutoRotation);
  visit("noOfStillosForLevel", a.noOfStillosForLevel);
  visit("noOfBrotherStillosForLevel", a.noOfBrotherStillosForLevel);
  visit("noOfStillosForLevelAtStart", a.noOfStillosForLevelAtStart);
  visit("noOfBrotherStillosForLevelAtStart", a.noOfBrotherStillosForLevelAtStart);
  visit("startLevelPhysicsOffscreen", a.startLevelPhysicsOffscreen);
  visit("comicPanelAfter", a.comicPanelAfter);
  visit("menuWheelLoader", a.menuWheelLoader);
  visit("menuMainLoader", a.menuMainLoader);
  visit("menuSettingsLoader", a.menuSettingsLoader);
  visit("menuAboutLoader", a.menuAboutLoader);
  visit("menuChooseWorldLoader", a.menuChooseWorldLoader);
  visit("menuChoosePrisonLoader", a.menuChoosePrisonLoader);
  visit("menuNewComicsLoader", a.menuNewComicsLoader);
  visit("menuOverLoader", a.menuOverLoader);
  visit("menuWheelMainLayer", a.menuWheelMainLayer);
  visit("menuMainMainLayer", a.menuMainMainLayer);
  visit("menuSettingsMainLayer", a.menuSettingsMainLayer);
  visit("menuAboutMainLayer", a.menuAboutMainLayer);
  visit("menuChooseWorldMainLayer", a.menuChooseWorldMainLayer);
  visit("menuChoosePrisonMainLayer", a.menuChoosePrisonMainLayer);
  visit("menuNewComicsMainLayer", a.menuNewComicsMainLayer);
  visit("menuOverMainLayer", a.menuOverMainLayer);
  visit("menuMainTitleStillo", a.menuMainTitleStillo);
  visit("worldLocks", a.worldLocks);
  visit("prisonStatsCup", a.prisonStatsCup);
  visit("gameOverText", a.gameOverText);
  visit("menuNewComicsImage", a.menuNewComicsImage);
  visit("tableParallaxLoader", a.tableParallaxLoader);
  visit("parallaxLight", a.parallaxLight);
  visit("parallaxBGW01Table", a.parallaxBGW01Table);
  visit("blackhole", a.blackhole);
  visit("blackhole2", a.blackhole2);
  visit("parallaxMusic", a.parallaxMusic);
  visit("tmpParallaxNo", a.tmpParallaxNo);
  visit("worldPreloadLoader", a.worldPreloadLoader);
  visit("worldPreloadNumber", a.worldPreloadNumber);
}

struct World {
  bool implemented = true;
  int maxLevel = kLevelsPerWorld;
  int highestLevel = 1;  // the highest level that may be played
  bool finishedInfoShown = false;
};

template <class Visit>
void forEachField(const World& w, Visit&& visit) {
  visit("implemented", w.implemented);
  visit("maxLevel", w.maxLevel);
  visit("highestLevel", w.highestLevel);
  visit("finishedInfoShown", w.finishedInfoShown);
}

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
  int chargedBrothersWillExplode = 0;  // 0: no; else frames counted from 1 to 30

  // Characters.
  bool heroInGame = false, brotherInGame = false;
  bool heroIsDead = false, brotherIsDead = false;
  bool heroSpiralsAway = false, brotherSpiralsAway = false;
  platform::ObjectHandle heroEyeAnim, brotherEyeAnim;
  platform::TweenId heroBreathesTween = 0, brotherBreathesTween = 0;
  bool stilloButtonDown = false, brotherButtonDown = false;
  platform::JointId heroTouchJoint, brotherTouchJoint;

  bool physicsIsRunning = false;
  std::optional<double> oldTime;  // platform time of the previous frame, ms
  bool doReplay = false;

  // Elements.
  platform::ObjectHandle barrierThatIsRemovedByHero, barrierThatIsRemovedByBrother;
  double forceFieldDir = 0, brotherForceFieldDir = 0;  // 0: none, else 1000 + the field's rotation
  platform::ObjectHandle touchedForceField, brotherTouchedForceField;
  std::string portalAnimIn, portalAnimOut, portalBrotherAnimIn, portalBrotherAnimOut;
  bool doPortalAnimation = false, doBrotherPortalAnimation = false;
  struct Battery {
    platform::ObjectHandle sprite;
    platform::JointId tempJoint;
  };
  std::optional<Battery> batteryToCollect;
  int batteryCounter = 0;
  // One character's way through a portal: the hero's values and the brother's are one record each.
  struct PortalTransit {
    double velocity = 0;                    // entry speed, limited to 50 … 300
    double collisionX = 0, collisionY = 0;  // the portal's centre
    double animInTmpX = 0, animInTmpY = 0, animInTmpRotation = 0;
    double animOutTmpX = 0, animOutTmpY = 0, animOutTmpRotation = 0;
    double animFrame = 0, animSpeed = 0;
    double appearX = 0, appearY = 0, appearVX = 0, appearVY = 0;
    platform::TweenId centerTween = 0;
  };
  PortalTransit heroPortal, brotherPortal;
  std::string liquidType;  // "LIQUID_FUN" or "LIQUID_DEATH"
  platform::ObjectHandle snapshot, snapshotGroup;
  platform::Handle<platform::ParticleSystem> liquidFunParticleSystem;
  std::shared_ptr<platform::ParticleImages> liquidParticleImages;
  platform::TweenId whiteBarrelTween = 0, whiteBarrelBGTween = 0;
  platform::TweenId levelSpiralTweenWhite = 0, levelSpiralTweenBlack = 0;

  // The in-game interface, made once by createGameUI.
  platform::ObjectHandle deadZoneTouchCircle;
  platform::ObjectHandle gameUIGroup, gameUIBrotherGroup, gameUIGroupTop;
  platform::ObjectHandle gamePauseButton, gamePlayButton, gamePlayAgainButton, gameStopButton;
  platform::ObjectHandle gameTimeDisplay, timeText1, timeText2, gameLevelDisplayText;
  platform::TweenId myAnimatedStilloButtonOverlayTween = 0, myAnimatedBrotherButtonOverlayTween = 0;
  platform::ObjectHandle myAnimatedStilloButtonButtonText, myAnimatedStilloButtonTouchCircle;
  platform::ObjectHandle myAnimatedBrotherButtonButtonText, myAnimatedBrotherButtonTouchCircle;

  // Listeners of the attempt, so that each end path can take them off again.
  platform::ListenerId gameFrameListener = 0, rotationTouchListener = 0, deadZoneTouchListener = 0;
  platform::ListenerId heroStilloButtonListener = 0, brotherStilloButtonListener = 0;
  platform::ListenerId pauseButtonListener = 0, playButtonListener = 0;
  platform::ListenerId stopButtonListener = 0, playAgainButtonListener = 0;
  // The keyboard's and the controller's turning keys held down (one bit each), and their listeners.
  std::uint32_t heldTurnKeys = 0;
  platform::ListenerId desktopKeyListener = 0, desktopTurnListener = 0;
  // The rotation touch area's last finger point, kept from one gesture to the next.
  std::optional<double> touchAreaX1, touchAreaY1;
};

template <class Visit>
void forEachField(const GameState& g, Visit&& visit) {
  visit("useSnapshotFilters", g.useSnapshotFilters);
  visit("startLocale", g.startLocale);
  visit("logoSubtile", g.logoSubtile);
  visit("playingTime", g.playingTime);
  visit("oldPlayingTime", g.oldPlayingTime);
  visit("myRotatingGearMain", g.myRotatingGearMain);
  visit("myGearBrakeMain", g.myGearBrakeMain);
  visit("myExplodingEye", g.myExplodingEye);
  visit("myChargedHero", g.myChargedHero);
  visit("myBrotherExplodingEye", g.myBrotherExplodingEye);
  visit("myChargedBrother", g.myChargedBrother);
  visit("myAnimatedStilloButtonUP", g.myAnimatedStilloButtonUP);
  visit("myAnimatedStilloButtonDOWN", g.myAnimatedStilloButtonDOWN);
  visit("myAnimatedStilloButtonOverlay", g.myAnimatedStilloButtonOverlay);
  visit("myAnimatedBrotherButtonUP", g.myAnimatedBrotherButtonUP);
  visit("myAnimatedBrotherButtonDOWN", g.myAnimatedBrotherButtonDOWN);
  visit("myAnimatedBrotherButtonOverlay", g.myAnimatedBrotherButtonOverlay);
  visit("myRotatingGear", g.myRotatingGear);
  visit("myFingerTouch", g.myFingerTouch);
  visit("myChargedBrothersCounter", g.myChargedBrothersCounter);
  visit("chargedBrothersWillExplode", g.chargedBrothersWillExplode);
  visit("heroInGame", g.heroInGame);
  visit("brotherInGame", g.brotherInGame);
  visit("heroIsDead", g.heroIsDead);
  visit("brotherIsDead", g.brotherIsDead);
  visit("heroSpiralsAway", g.heroSpiralsAway);
  visit("brotherSpiralsAway", g.brotherSpiralsAway);
  visit("heroEyeAnim", g.heroEyeAnim);
  visit("brotherEyeAnim", g.brotherEyeAnim);
  visit("stilloButtonDown", g.stilloButtonDown);
  visit("brotherButtonDown", g.brotherButtonDown);
  visit("heroTouchJoint", g.heroTouchJoint);
  visit("brotherTouchJoint", g.brotherTouchJoint);
  visit("physicsIsRunning", g.physicsIsRunning);
  visit("oldTime", g.oldTime);
  visit("doReplay", g.doReplay);
  visit("barrierThatIsRemovedByHero", g.barrierThatIsRemovedByHero);
  visit("barrierThatIsRemovedByBrother", g.barrierThatIsRemovedByBrother);
  visit("forceFieldDir", g.forceFieldDir);
  visit("brotherForceFieldDir", g.brotherForceFieldDir);
  visit("touchedForceField", g.touchedForceField);
  visit("brotherTouchedForceField", g.brotherTouchedForceField);
  visit("portalAnimIn", g.portalAnimIn);
  visit("portalAnimOut", g.portalAnimOut);
  visit("portalBrotherAnimIn", g.portalBrotherAnimIn);
  visit("portalBrotherAnimOut", g.portalBrotherAnimOut);
  visit("doPortalAnimation", g.doPortalAnimation);
  visit("doBrotherPortalAnimation", g.doBrotherPortalAnimation);
  visit("batteryToCollect", g.batteryToCollect);
  visit("batteryCounter", g.batteryCounter);
  visit("heroPortal", g.heroPortal);
  visit("brotherPortal", g.brotherPortal);
  visit("liquidType", g.liquidType);
  visit("snapshot", g.snapshot);
  visit("liquidFunParticleSystem", g.liquidFunParticleSystem);
  visit("deadZoneTouchCircle", g.deadZoneTouchCircle);
  visit("gameUIGroup", g.gameUIGroup);
  visit("gameUIBrotherGroup", g.gameUIBrotherGroup);
  visit("gameUIGroupTop", g.gameUIGroupTop);
  visit("gamePauseButton", g.gamePauseButton);
  visit("gamePlayButton", g.gamePlayButton);
  visit("gamePlayAgainButton", g.gamePlayAgainButton);
  visit("gameStopButton", g.gameStopButton);
  visit("gameTimeDisplay", g.gameTimeDisplay);
  visit("gameLevelDisplayText", g.gameLevelDisplayText);
  visit("myAnimatedStilloButtonTouchCircle", g.myAnimatedStilloButtonTouchCircle);
  visit("myAnimatedBrotherButtonTouchCircle", g.myAnimatedBrotherButtonTouchCircle);
}

// A character's body with what set-up puts on it.
struct LevelCharacter {
  platform::ObjectHandle sprite;
  std::string myName;  // "HERO" or "BROTHER"
  double startX = 0, startY = 0;
  int levelStartEyeJumpingFixCounter = 0;  // physics frames of the start hold
};

struct LevelLaser {
  platform::ObjectHandle sprite;
  double delayTime = 0, beamTime = 0, chargeTime = 0;  // ms, from the laser's record
  double elapsedTime = 0;                              // ms
  int laserPhase = 1;                                  // 1, 2 or 3
};

struct LevelGhost {
  platform::ObjectHandle sprite;
  platform::JointId tempJoint;
};

struct LevelObjects {
  std::shared_ptr<KappelLoader> levelLoader;
  platform::ObjectHandle levelMainLayer;
  platform::ObjectHandle mySpiralSprite, mySpiralSpriteWhite;
  std::optional<LevelCharacter> myBlob, myBrotherBlob;
  std::vector<platform::ObjectHandle> trapButtonTable;
  std::vector<LevelGhost> ghostTable;
  std::vector<platform::ObjectHandle> myKPDoorPills, pillDoorTable;
  int noOfPillsCollected = 0;
  std::vector<platform::ObjectHandle> myKPBrotherDoorPills, pillBrotherDoorTable;
  int noOfBrotherPillsCollected = 0;
  std::vector<platform::ObjectHandle> batteryDoorTable;
  std::vector<LevelLaser> laserTable;
  platform::ObjectHandle whiteBarrel, whiteBarrelBG;
  int whiteBarrelParticlesInLevel = 0, whiteBarrelParticlesDestroyed = 0;
  std::optional<std::vector<platform::ObjectHandle>> liquidFunTable;
  // Lives as long as the attempt: a deferred element step finds it gone once the level is torn down.
  std::shared_ptr<const bool> attemptAlive;
};

template <class Visit>
void forEachField(const GameState::PortalTransit& t, Visit&& visit) {
  visit("velocity", t.velocity);
  visit("collisionX", t.collisionX);
  visit("collisionY", t.collisionY);
  visit("animInTmpX", t.animInTmpX);
  visit("animInTmpY", t.animInTmpY);
  visit("animInTmpRotation", t.animInTmpRotation);
  visit("animOutTmpX", t.animOutTmpX);
  visit("animOutTmpY", t.animOutTmpY);
  visit("animOutTmpRotation", t.animOutTmpRotation);
  visit("animFrame", t.animFrame);
  visit("animSpeed", t.animSpeed);
  visit("appearX", t.appearX);
  visit("appearY", t.appearY);
  visit("appearVX", t.appearVX);
  visit("appearVY", t.appearVY);
}
template <class Visit>
void forEachField(const GameState::Battery& b, Visit&& visit) {
  visit("sprite", b.sprite);
  visit("tempJoint", b.tempJoint);
}
template <class Visit>
void forEachField(const LevelCharacter& c, Visit&& visit) {
  visit("sprite", c.sprite);
  visit("myName", c.myName);
  visit("startX", c.startX);
  visit("startY", c.startY);
  visit("levelStartEyeJumpingFixCounter", c.levelStartEyeJumpingFixCounter);
}
template <class Visit>
void forEachField(const LevelLaser& l, Visit&& visit) {
  visit("sprite", l.sprite);
  visit("laserPhase", l.laserPhase);
  visit("elapsedTime", l.elapsedTime);
  visit("delayTime", l.delayTime);
  visit("beamTime", l.beamTime);
  visit("chargeTime", l.chargeTime);
}
template <class Visit>
void forEachField(const LevelGhost& g, Visit&& visit) {
  visit("sprite", g.sprite);
  visit("tempJoint", g.tempJoint);
}
template <class Visit>
void forEachField(const LevelObjects& l, Visit&& visit) {
  visit("levelLoader", l.levelLoader);
  visit("levelMainLayer", l.levelMainLayer);
  visit("mySpiralSprite", l.mySpiralSprite);
  visit("mySpiralSpriteWhite", l.mySpiralSpriteWhite);
  visit("myBlob", l.myBlob);
  visit("myBrotherBlob", l.myBrotherBlob);
  visit("trapButtonTable", l.trapButtonTable);
  visit("ghostTable", l.ghostTable);
  visit("myKPDoorPills", l.myKPDoorPills);
  visit("noOfPillsCollected", l.noOfPillsCollected);
  visit("pillDoorTable", l.pillDoorTable);
  visit("myKPBrotherDoorPills", l.myKPBrotherDoorPills);
  visit("noOfBrotherPillsCollected", l.noOfBrotherPillsCollected);
  visit("pillBrotherDoorTable", l.pillBrotherDoorTable);
  visit("batteryDoorTable", l.batteryDoorTable);
  visit("laserTable", l.laserTable);
  visit("whiteBarrel", l.whiteBarrel);
  visit("whiteBarrelBG", l.whiteBarrelBG);
  visit("whiteBarrelParticlesInLevel", l.whiteBarrelParticlesInLevel);
  visit("whiteBarrelParticlesDestroyed", l.whiteBarrelParticlesDestroyed);
  visit("liquidFunTable", l.liquidFunTable);
}
