/*
 * Judges a finished attempt, stores a record, and moves the player on to the prison choice, a
 * replay or the next level. showMenuOver works on the level number, solved flag and times already
 * in the app state, then slides the board in and attaches its listeners at the end of the slide.
 * The frame chosen for the next button is also its state: the touch listener reads it back to
 * decide whether a skip is taken. Each way out detaches the listeners first, so one board yields
 * one decision.
 */
#include "menus/result_screen.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/achievements.h"
#include "app/alerts.h"
#include "app/delayed_call.h"
#include "app/device.h"
#include "app/format_time.h"
#include "app/game_context.h"
#include "app/particle_presets.h"
#include "app/settings_keys.h"
#include "game/game_access.h"
#include "game/game_ui.h"
#include "game/level_setup.h"
#include "game/world_backgrounds.h"
#include "loader/nodes/sprite.h"
#include "menus/menu_texts.h"
#include "menus/prison_choice.h"
#include "menus/wheel.h"
#include "menus/world_time.h"
#include "platform/display/group.h"
#include "platform/files/files.h"
#include "platform/host/engine.h"
#include "platform/particles/particles.h"
#include "platform/text/text.h"

namespace {

constexpr double kHiddenY = -210, kSlideSeconds = 0.6, kSlideDelay = 0.3, kNextLevelDelayMs = 500;
constexpr platform::Point kTextAt{160, 96};

const WheelScreen kOverScreen{"MENU_OVER",  &AppState::menuOverMainLayer, &AppState::buttonMenuOverTable, 0,
                              std::nullopt, menuOverTouchListener};

// Null when no button bears this name or its sprite is gone; the caller then leaves the frame
// alone.
KPSprite* nextButton(GameContext& game) {
  for (const MenuButton& button : game.appState.buttonMenuOverTable)
    if (buttonName(button) == "Button_FF_up") return platform::resolveAs<KPSprite>(button.sprite);
  return nullptr;
}

void setResultText(GameContext& game, const std::string& text) {
  if (auto* t = platform::resolveAs<platform::Text>(game.appState.gameOverText)) t->setText(text);
}

void showCup(GameContext& game, bool show) {
  if (platform::DisplayObject* cup = objectOf(game.appState.prisonStatsCup)) cup->setVisible(show);
}

bool cupIsShown(GameContext& game) {
  const platform::DisplayObject* cup = objectOf(game.appState.prisonStatsCup);
  return cup && cup->isVisible();
}

// Relies on finishedInfoShown, so showWorldFinishedMessage has to run first. A world counts
// towards the total once it is finished, and the first unfinished one ends the function without
// the all-worlds report.
void recordAchievements(GameContext& game) {
  const int w = game.currentWorld;
  if (game.world(w).finishedInfoShown && computeWorldTimeNeeded(game, w) < 1800)
    reportAchievement(game.settings, "s2world0" + std::to_string(w) + "in10");
  double allWorlds = 0;
  for (int world = 1; world <= kNumberOfWorlds; ++world) {
    if (!game.world(world).finishedInfoShown) return;
    allWorlds += computeWorldTimeNeeded(game, world);
  }
  if (allWorlds < 6000) reportAchievement(game.settings, "s2allworldsin100");
}

// Solved a level that granted presses without using one.
bool escapedWithoutStillo(const AppState& app) {
  // A grant of either kind is enough, but both counts must be untouched: a start of 2 and 0
  // qualifies when it ends at 2 and 0, not at 1 and 0. A start of 0 and 0 never qualifies.
  const bool granted = app.noOfStillosForLevelAtStart > 0 || app.noOfBrotherStillosForLevelAtStart > 0;
  return app.levelSolved && granted && app.noOfStillosForLevel == app.noOfStillosForLevelAtStart &&
         app.noOfBrotherStillosForLevel == app.noOfBrotherStillosForLevelAtStart;
}

// The next prison is open, and its document is there: a world whose later prisons are not
// made yet ends the way at its last shipped one.
bool nextPrisonPlayable(GameContext& game) {
  const int level = game.appState.loadedLevelNumber;
  if (level >= game.world(game.currentWorld).highestLevel) return false;
  // Without a file service the document can't be looked up, and the open level alone decides.
  if (!game.engine || !game.engine->files) return true;
  // This overload reports failure through the code instead of throwing, so a lookup that fails
  // counts as no document.
  std::error_code ignored;
  return std::filesystem::exists(
      game.engine->files->resourcePath("levels/" + levelFileName(game.currentWorld, level + 1)), ignored);
}

// With highestLevel 5, level 4 gives the next frame, or the nothing-further frame if the document
// of 5 is absent. Level 5 gives the skip frame when the stored skip mark is 5, otherwise nothing
// further.
int nextButtonFrame(GameContext& game) {
  const World& world = game.world(game.currentWorld);
  const int level = game.appState.loadedLevelNumber;
  if (level < world.highestLevel) return nextPrisonPlayable(game) ? kNextLevelFrame : kNothingFurtherFrame;
  if (level == world.highestLevel && level <= world.maxLevel &&
      level == game.settings.loadNumber(skipWorldKey(game.currentWorld)))
    return kSkipFrame;
  return kNothingFurtherFrame;
}

// Takes the skip: the next level opens (or the world is complete after its last), the mark
// goes and the level counts 11:11.
void takeSkip(GameContext& game, KPSprite& next) {
  // Expects the level to be the highest open one, which nextButtonFrame checks before it gives the
  // skip frame. At level 5 of 25, highestLevel goes from 5 to 6.
  const int w = game.currentWorld;
  World& world = game.world(w);
  const int level = game.appState.loadedLevelNumber;
  if (level < world.maxLevel) {
    world.highestLevel += 1;
  } else {
    // After the last level there is nowhere to go on to, and the changed frame keeps another touch
    // from taking the skip again.
    next.setAnimationFrame(kNothingFurtherFrame);
    showWorldFinishedMessage(game);
  }
  // Mark, progress and time are saved in one call, after highestLevel has its new value.
  game.settings.saveSettings(
      {{skipWorldKey(w), 0}, {highestLevelKey(w), world.highestLevel}, {levelTimeKey(w, level), kSkippedLevelSeconds}});
}

}  // namespace

void createMenuOverTexts(GameContext& game) {
  AppState& app = game.appState;
  auto* layer = platform::resolveAs<platform::Group>(app.menuOverMainLayer);
  if (!layer) return;
  // Lets the function run again, after a language change for instance, without leaving two result
  // lines.
  if (platform::DisplayObject* old = platform::resolve(app.gameOverText)) old->removeSelf();
  const double size = game.localizer.getCurrentLanguageName() == "language_ru" ? 12 : 14;
  auto& text = layer->add<platform::Text>("", game.fonts.menuFont, size);
  text.setFillColor({1, 1, 1, 1});
  text.setPosition(kTextAt.x, kTextAt.y);
  app.gameOverText = text.handle();
}

void showMenuOver(GameContext& game) {
  AppState& app = game.appState;
  myResizeViewport(game.device);
  app.buttonAnimationIsOver = true;
  const Localizer& strings = game.localizer;
  const double time = app.levelPlayingTimeSec, best = app.levelPlayingBestTimeSec;
  if (app.levelSolved && time <= 2) reportAchievement(game.settings, "s2escapedin2sec");
  // -1 stands for no best yet and needs its own test, since no time is below it. With a best of
  // 40, a time of 39.9 is a record and 40 is not.
  if (app.levelSolved && (time < best || best == -1)) {
    game.settings.saveSetting(levelTimeKey(game.currentWorld, app.loadedLevelNumber), time);
    showCup(game, true);
    setResultText(game, formatTime(time) + " - " + strings.getString("new record!"));
    if (platform::Particles* particles = gameParticles(game)) particles->start("E_Cup");
    // Comes before recordAchievements because it sets finishedInfoShown; the other way round, the
    // run that completes a world would miss that world's achievements.
    showWorldFinishedMessage(game);
    recordAchievements(game);
  } else {
    showCup(game, false);
    setResultText(game, strings.getString(app.levelSolved ? "you did it!" : "game over!"));
  }
  if (escapedWithoutStillo(app)) reportAchievement(game.settings, "s2escapedWithoutStillo");
  // Set at every show, so a frame left from the level before can't offer a skip that no longer
  // applies.
  if (KPSprite* next = nextButton(game)) next->setAnimationFrame(nextButtonFrame(game));
  platform::DisplayObject* layer = objectOf(app.menuOverMainLayer);
  if (!layer) {
    // Without the result document the way leads home; the result itself is kept.
    menuOverGoHome(game);
    return;
  }
  layer->setVisible(true);
  layer->toFront();
  // Buttons get their listeners when the slide has ended, so a touch on the moving board does
  // nothing.
  tweenObject(game, app.menuOverMainLayer, kSlideSeconds, {.y = 0},
              {.delay = kSlideDelay, .ease = platform::easing::outQuad, .onComplete = [&game] {
                 attachButtonListeners(game, kOverScreen);
                 game.appState.userIsViewing = std::string(kOverScreen.userIsViewing);
               }});
}

void hideMenuOver(GameContext& game) {
  // The cup's visibility serves as the record of whether its particles were started, as
  // showMenuOver sets both together.
  if (cupIsShown(game))
    if (platform::Particles* particles = gameParticles(game)) particles->stop("E_Cup");
  tweenObject(game, game.appState.menuOverMainLayer, kSlideSeconds, {.y = kHiddenY},
              {.delay = kSlideDelay, .ease = platform::easing::outQuad, .onComplete = [&game] {
                 // Looked up again because the layer may be gone by the time the slide ends.
                 if (platform::DisplayObject* layer = objectOf(game.appState.menuOverMainLayer))
                   layer->setVisible(false);
               }});
}

void removeMenuOverListeners(GameContext& game) {
  detachButtonListeners(game, kOverScreen);
  game.appState.userIsViewing.reset();
}

void showWorldFinishedMessage(GameContext& game) {
  const int w = game.currentWorld;
  World& world = game.world(w);
  // The message belongs to the last level and appears once per world; the flag is saved at once,
  // so a restart doesn't bring it back.
  if (world.finishedInfoShown || game.appState.loadedLevelNumber != world.maxLevel) return;
  world.finishedInfoShown = true;
  game.settings.saveSetting(finishedInfoShownKey(w), true);
  const Localizer& strings = game.localizer;
  showAlert(game, strings.getString("world0" + std::to_string(w)),
            strings.getString(": all levels solved!") + "\n\n" + strings.getString("Congratulations!") + " " +
                strings.getString("Play levels again to get better!"),
            {strings.getString("OK")});
}

// Needs loadedLevelName to be set: a replay reuses it, and the next button writes it before the
// delay. The level is loaded and reset before its comic is shown and the board leaves.
void playLevelFromResult(GameContext& game) {
  loadLevel(game, game.appState.loadedLevelName);
  resetLevelState(game);
  showComicBeforeUI(game);
  hideMenuOver(game);
}

// Also called by showMenuOver when the board's layer is missing, so it must work without that
// layer.
void menuOverGoHome(GameContext& game) {
  removeMenuOverListeners(game);
  showMenuChoosePrison(game, false);
  hideMenuOver(game);
  if (platform::Particles* particles = gameParticles(game)) particles->start("E1");
  returnToMenuScene(game, game.currentWorld);
}

void menuOverTouchListener(GameContext& game, const MenuButton& button, const platform::TouchEvent& event) {
  AppState& app = game.appState;
  const std::string_view name = buttonName(button);
  // The inner callback captures the game itself, not this local helper, so it stays valid after
  // the listener has returned.
  const auto later = [&game] {
    performWithDelay(game, kNextLevelDelayMs, [&game](const DelayedCallArgument&) { playLevelFromResult(game); });
  };
  if (name == "Button_Home_up") {
    menuOverGoHome(game);
    pressEffects(game, button, {0, 210}, event);
    return;
  }
  if (name == "Button_Again_up") {
    app.levelTries += 1;
    game.gameState.doReplay = true;
    // Detached before the delay starts; otherwise a second touch in that half second would queue a
    // second load.
    removeMenuOverListeners(game);
    later();
    pressEffects(game, button, {event.x + 80, 0}, event);
    return;
  }
  // Any name other than the two above is handled as the next button.
  KPSprite* next = platform::resolveAs<KPSprite>(button.sprite);
  if (!next) return;
  // Must come before the check below: at level 5 with highestLevel 5 the check fails, and after
  // the skip has raised it to 6 the check can pass.
  if (next->currentAnimationFrame() == kSkipFrame) takeSkip(game, *next);
  if (!nextPrisonPlayable(game)) return;
  // Raised after takeSkip, which stores its time under the old number, and before the file name is
  // built from the new one.
  app.loadedLevelNumber += 1;
  app.levelTries = 0;
  removeMenuOverListeners(game);
  app.loadedLevelName = levelFileName(game.currentWorld, app.loadedLevelNumber);
  later();
  pressEffects(game, button, {319, 290}, event);
}
