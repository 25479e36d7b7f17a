/*
 * Takes an attempt from its last moment to a replay, a comic or the menu. A death, the again
 * button, a stop and the skip alert all come to endLevel, which stills the level, books the
 * playing time and hands over to slideLevelOut a moment later. Once the level has slid away,
 * doReplay decides between loading the same level again and finishing, so it is set before
 * endLevel is called. levelSolved and loadedLevelNumber outlive the unloading and decide whether
 * the next level opens and whether a comic follows.
 */
#include "game/level_end.h"

#include <nlohmann/json.hpp>

#include "app/achievements.h"
#include "app/alerts.h"
#include "app/delayed_call.h"
#include "app/particle_presets.h"
#include "app/settings_keys.h"
#include "game/character_collisions.h"
#include "game/game_access.h"
#include "game/game_ui.h"
#include "game/level_frame.h"
#include "game/level_setup.h"
#include "game/level_timer.h"
#include "game/rotation.h"
#include "game/who.h"
#include "game/world_backgrounds.h"
#include "loader/kappel_loader.h"
#include "platform/host/engine.h"
#include "platform/particles/particles.h"

namespace {

void hideChargeSparks(GameContext& game) {
  for (Who who : kBothCharacters) {
    if (KPSprite* sparks = spriteOf(character(game, who).charged)) {
      sparks->pauseAnimation();
      sparks->setVisible(false);
    }
  }
}

// The pause menu's two buttons slide back out and stop listening.
void closePauseMenu(GameContext& game) {
  GameState& g = game.gameState;
  for (auto [button, listener] : {std::pair{g.gameStopButton, &g.stopButtonListener},
                                  std::pair{g.gamePlayAgainButton, &g.playAgainButtonListener}}) {
    if (platform::DisplayObject* o = objectOf(button)) {
      if (*listener) o->removeTouchListener(*listener);
      const double x = 342 - (game.engine ? game.engine->originX() : 0);
      tweenObject(game, button, 0.4, {.x = x}, {.ease = platform::easing::outQuad});
    }
    *listener = 0;
  }
}

// What every end of play stops first.
void stopPlay(GameContext& game) {
  game.appState.userIsViewing.reset();
  game.appState.gameIsPlayed = false;
  detachStilloListeners(game);
  detachPauseListeners(game);
  cancelLevelTimer(game);
  stopAllCollisionsBetweenBrothersAndLevelElements(game, true, true);
  detachRotationTouchListener(game);
  // This clears the stored id too, so the same call in unloadLevel later finds nothing to remove.
  removeGameFrameListener(game);
}

// A failed attempt: replay at once, unless it is the tenth at the highest open level, which
// first offers to skip that level.
void failedAttemptEnds(GameContext& game) {
  AppState& app = game.appState;
  app.levelTries += 1;
  // The test is for equality: the tenth try returns from here without ending the level, which the
  // alert's answer does later, and an eleventh replays at once.
  if (app.levelTries == kSkipOfferTries && app.loadedLevelNumber == game.world(game.currentWorld).highestLevel) {
    offerSkip(game);
    return;
  }
  game.gameState.doReplay = true;
  endLevel(game);
  hideGameUI(game);
}

// Total playing time passing an hour, five or ten: the first mark passed, once an attempt.
void reportPlayingTimeAchievement(GameContext& game, double before, double after) {
  static constexpr std::pair<double, std::string_view> kMarks[] = {
      {3600, "s2played1hour"}, {18000, "s2played5hours"}, {36000, "s2played10hours"}};
  // With 3590 s before and 25 s played, after is 3615, and 3590 < 3600 <= 3615 reports the first
  // mark. The next attempt starts from 3615 and cannot report it again.
  for (const auto& [mark, name] : kMarks)
    if (before < mark && mark <= after) {
      reportAchievement(game.settings, name);
      return;
    }
}

}  // namespace

void offerSkip(GameContext& game) {
  const Localizer& strings = game.localizer;
  showAlert(game, strings.getString("Need help?"), strings.getString("skip level"),
            {strings.getString("no thanks"), strings.getString("OK")},
            [&game](const AlertEvent& event) { skipLevelAlertListener(game, event); });
}

void skipLevelAlertListener(GameContext& game, const AlertEvent& event) {
  if (event.action != "clicked") return;
  game.settings.saveSetting(skipWorldKey(game.currentWorld), game.appState.loadedLevelNumber);
  // Answers count from 1 in the order given to showAlert, so 1 is "no thanks" and replays the
  // level, while "OK" goes on to finishLevelAfterSlideOut.
  game.gameState.doReplay = event.index == 1;
  endLevel(game);
  hideGameUI(game);
}

bool levelIsSkippable(const GameContext& game) {
  const int level = game.appState.loadedLevelNumber;
  return level == game.settings.loadNumber(skipWorldKey(game.currentWorld));
}

void hostileCollisionCleanupStart(GameContext& game) {
  pauseLevelPhysics(game);
  stopPlay(game);
  if (game.levelObjects.levelLoader) game.levelObjects.levelLoader->setPaused(true);
  hideChargeSparks(game);
}

void heroDied(GameContext& game) { failedAttemptEnds(game); }

// Asking for another go counts as a failed attempt, so it too can bring up the skip offer. Only
// the start of a touch acts; otherwise one press would end the level more than once.
bool playAgainButtonListener(GameContext& game, const platform::TouchEvent& event) {
  if (event.phase != platform::TouchPhase::began) return true;
  unPauseParallaxScrolling(game);
  stopPlay(game);
  closePauseMenu(game);
  failedAttemptEnds(game);
  return true;
}

void stopLevel(GameContext& game) {
  unPauseParallaxScrolling(game);
  stopPlay(game);
  game.gameState.heroInGame = game.gameState.brotherInGame = false;
  hideChargeSparks(game);
  closePauseMenu(game);
  game.gameState.doReplay = false;
  endLevel(game);
  hideGameUI(game);
}

void endLevel(GameContext& game) {
  GameState& g = game.gameState;
  // With this switch on no attempt is replayed, whatever the caller chose.
  if (game.switches.MODE_GREEN) g.doReplay = false;
  pauseLevelPhysics(game);
  pauseTween(game, g.levelSpiralTweenWhite);
  pauseTween(game, g.levelSpiralTweenBlack);
  for (Who who : kBothCharacters) {
    Character c = character(game, who);
    if (!c.inGame) continue;
    pauseTween(game, c.breathesTween);
    if (KPSprite* eye = spriteOf(c.eyeAnim)) eye->pauseAnimation();
  }
  hideChargeSparks(game);
  // The ring emitters have been in the level's layer since loadLevel, so they move to the stage
  // before that layer slides out.
  if (game.engine && game.engine->stage) moveRingEmittersTo(game, *game.engine->stage);
  for (int n = 1; n <= kNumberOfRingEmitters; ++n) stopEmitter(game, ringEmitterName(n));
  if (platform::Particles* particles = gameParticles(game)) particles->clearAll();
  pauseTween(game, g.myAnimatedStilloButtonOverlayTween);
  pauseTween(game, g.myAnimatedBrotherButtonOverlayTween);
  g.oldPlayingTime = g.playingTime;
  g.playingTime += game.appState.levelPlayingTimeSec;
  game.settings.saveSettings({{"playingTime", g.playingTime}, {"oldPlayingTime", g.oldPlayingTime}});
  reportPlayingTimeAchievement(game, g.oldPlayingTime, g.playingTime);
  // The callers still have hideGameUI to run. The delay lets them finish before slideLevelOut,
  // which unloads the level on the spot when there is no layer to slide.
  performWithDelay(game, 1, [&game](const DelayedCallArgument&) { slideLevelOut(game); });
}

void slideLevelOut(GameContext& game) {
  const platform::ObjectHandle layer = game.levelObjects.levelMainLayer;
  if (platform::DisplayObject* l = objectOf(layer)) l->setAlpha(1);
  const auto next = [&game] {
    if (game.gameState.doReplay)
      replayLevelAfterSlideOut(game);
    else
      finishLevelAfterSlideOut(game);
  };
  if (!objectOf(layer)) {
    next();
    return;
  }
  // Only the slide carries onComplete, so next runs once. Slide and fade end together: 0.5 + 0.6 =
  // 1.1 s and 0.8 + 0.3 = 1.1 s.
  tweenObject(game, layer, 0.6, {.x = -200}, {.delay = 0.5, .ease = platform::easing::outQuad, .onComplete = next});
  tweenObject(game, layer, 0.3, {.alpha = 0}, {.delay = 0.8, .ease = platform::easing::outQuad});
}

void replayLevelAfterSlideOut(GameContext& game) {
  // A copy, because loadLevel takes the name by reference and writes to loadedLevelName itself.
  const std::string level = game.appState.loadedLevelName;
  unloadLevel(game);
  loadLevel(game, level);
  resetLevelState(game);
  showGameUI(game);
}

void finishLevelAfterSlideOut(GameContext& game) {
  unloadLevel(game);
  World& world = game.world(game.currentWorld);
  const int level = game.appState.loadedLevelNumber;
  // Solving level 7 while 7 is the highest opens 8; solving 3 again changes nothing, and the
  // world's last level opens no further one. A level that was skipped without being solved raises
  // nothing here.
  if (game.appState.levelSolved && level == world.highestLevel && level < kLevelsPerWorld) {
    world.highestLevel += 1;
    game.settings.saveSetting(highestLevelKey(game.currentWorld), world.highestLevel);
  }
  showComicAfterLevelFinished(game);
}

void showComicAfterLevelFinished(GameContext& game) {
  AppState& app = game.appState;
  std::vector<std::string>& after = app.comicPanelAfter;
  // For an unsolved level the skip counts only once the loader is gone, that is after unloadLevel.
  const bool endsWell = app.levelSolved || (!game.levelObjects.levelLoader && levelIsSkippable(game));
  if (endsWell && !after.empty() && !after.front().empty() && game.screens.showComicPanels) {
    game.screens.showComicPanels(after.front());
    return;
  }
  callScreen(game.screens.showMenuOver);
  tweenObject(game, app.blackBG, 0.4, {.alpha = 0});
  app.isFirstComic = true;
}
