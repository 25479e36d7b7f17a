/*
 * Builds the in-game controls out of view, slides them in, runs pause and resume, and hides them
 * again. The objects are reached through handles in the shared state. showGameUI resets the time
 * and slides the top bar in; the end of that slide calls startLevelPlay, which starts physics and
 * collisions and, once any level tip is closed, the timer and the touches. pauseGame takes the
 * play touches off and unPauseGame puts them back. A listener id of 0 means not attached, which
 * lets attaching and detaching be repeated.
 */
#include "game/game_ui.h"

#include <algorithm>

#include "app/alerts.h"
#include "app/delayed_call.h"
#include "app/format_time.h"
#include "app/settings_keys.h"
#include "game/character_collisions.h"
#include "game/characters.h"
#include "game/desktop_controls.h"
#include "game/game_access.h"
#include "game/level_end.h"
#include "game/level_timer.h"
#include "game/level_tips.h"
#include "game/rotation.h"
#include "game/world_backgrounds.h"
#include "loader/kappel_loader.h"
#include "loader/nodes/parallax_node.h"
#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/display/shapes.h"
#include "platform/host/engine.h"
#include "platform/text/text.h"

namespace {

// The top bar hides 70 above its resting y, and the stillo groups 160 below theirs, which is 0.
constexpr double kTopBarHiddenDy = -70;
constexpr double kButtonGroupHiddenY = 160;
// The stop and again buttons hide 44 to the right of the pause button's column, which is their own
// width.
constexpr double kPauseX = 298, kMenuButtonHiddenX = 342;
// The top bar arrives 1.5 + 0.6 = 2.1 seconds after showGameUI, and play starts then. The level
// layer has arrived about a second earlier.
constexpr double kSlideSeconds = 0.6, kSlideInDelay = 1.5, kSlideOutDelay = 0.3;

double originX(const GameContext& game) { return game.engine ? game.engine->originX() : 0; }
double originY(const GameContext& game) { return game.engine ? game.engine->originY() : 0; }

platform::Group* stageOf(GameContext& game) { return game.engine ? game.engine->stage : nullptr; }

// An invisible circle that still takes touches.
platform::Circle& touchCircle(platform::Group& parent, double radius, double x, double y) {
  auto& circle = parent.add<platform::Circle>(radius);
  circle.setPosition(x, y);
  circle.setVisible(false);
  circle.setHitTestable(true);
  return circle;
}

platform::DisplayObject& image(platform::Group& parent, const char* file, double w, double h, double x, double y) {
  platform::DisplayObject& i = parent.insert(platform::Image::fromFile(file, w, h));
  i.setPosition(x, y);
  return i;
}

platform::Text& text(platform::Group& parent, const std::string& font, double size, platform::Color color, double x,
                     double y) {
  auto& t = parent.add<platform::Text>("", font, size);
  t.setFillColor(color);
  t.setPosition(x, y);
  return t;
}

void createStilloButtonGroup(GameContext& game, platform::Group& stage, Who who) {
  Character c = character(game, who);
  auto& group = stage.add<platform::Group>();
  c.buttonGroup = group.handle();
  // The fallback places mirror each other, and a negative origin moves them outward: with originX
  // -10 the hero's x is 44 and the brother's 276.
  double x = who == Who::hero ? 54 + originX(game) : 266 - originX(game);
  double y = 424 - originY(game);
  // The button images move into the group so that they slide and hide together with the counter
  // and the touch circle.
  for (platform::ObjectHandle part : {c.buttonUP, c.buttonDOWN, c.buttonOverlay})
    if (platform::DisplayObject* o = objectOf(part)) group.insert(*o);
  // Where the up image exists, its place wins over the fallback, so the counter and the touch
  // circle sit on the picture.
  if (const platform::DisplayObject* up = objectOf(c.buttonUP)) {
    x = up->x();
    y = up->y();
  }
  auto& counter = text(group, "Arial", 16, {1, 1, 1, 1}, x, y);
  counter.setAlign(platform::TextAlign::center);
  c.buttonText = counter.handle();
  c.buttonTouchCircle = touchCircle(group, 42, x, y).handle();
  group.setY(kButtonGroupHiddenY);
  group.setVisible(false);
}

void createTopBar(GameContext& game, platform::Group& stage) {
  GameState& g = game.gameState;
  auto& top = stage.add<platform::Group>();
  g.gameUIGroupTop = top.handle();
  const double right = kMenuButtonHiddenX - originX(game);
  // This button and the stop button start in the hidden column; pauseGame slides them into view.
  g.gamePlayAgainButton = image(top, "images/game/Button_Again.png", 44, 44, right, 129).handle();
  g.gameStopButton = image(top, "images/game/Button_Stop.png", 44, 44, right, 79).handle();
  // Play and pause share one spot and show in turn, so play starts hidden.
  g.gamePlayButton = image(top, "images/game/Button_Play.png", 44, 47, kPauseX - originX(game), 29).handle();
  g.gamePauseButton = image(top, "images/game/Button_Pause.png", 44, 47, kPauseX - originX(game), 29).handle();
  const double timeX = 44 + originX(game);
  g.gameTimeDisplay = image(top, "images/game/Button_Zeit.png", 80, 48, timeX, 26).handle();
  auto& level = text(top, game.fonts.menuFont, 16, {1, 1, 1, 1}, timeX + 34, 36);
  level.setAlign(platform::TextAlign::right);
  level.setAnchor(1, 0.5);
  level.setVisible(false);
  g.gameLevelDisplayText = level.handle();
  g.timeText1 = text(top, "Arial", 12, {0.6f, 0.6f, 0.6f, 1}, timeX - 10, 16).handle();
  g.timeText2 = text(top, "Arial", 16, {1, 1, 1, 1}, timeX - 10, 34).handle();
  objectOf(g.gamePlayButton)->setVisible(false);
  top.setY(originY(game) + kTopBarHiddenDy);
  top.setVisible(false);
}

// Slides a control along one axis; `done` runs when it arrives.
void slide(GameContext& game, platform::ObjectHandle object, platform::TweenValues to, double delay, double seconds,
           std::function<void()> done = {}) {
  // done is copied into the options, not moved, because it is needed again below when no tween
  // starts. Without that direct call, a missing top bar would keep showGameUI from ever reaching
  // startLevelPlay.
  const bool moving = tweenObject(game, object, seconds, to,
                                  {.delay = delay, .ease = platform::easing::outQuad, .onComplete = done}) != 0;
  // A control that is not there has nothing to wait for.
  if (!moving && done) done();
}

void addTouch(GameContext& game, platform::ObjectHandle object, platform::ListenerId& id,
              std::function<bool(const platform::TouchEvent&)> listener) {
  platform::DisplayObject* o = objectOf(object);
  // An id that is already set blocks a second listener, so one touch cannot fire twice after
  // repeated calls.
  if (!o || id) return;
  id = o->addTouchListener(std::move(listener));
}

void removeTouch(platform::ObjectHandle object, platform::ListenerId& id) {
  if (platform::DisplayObject* o = objectOf(object); o && id) o->removeTouchListener(id);
  // The id is cleared even when the object is gone; a stale one would make addTouch refuse the
  // next object.
  id = 0;
}

// Single digits get a space and a zero in front: 7 becomes " 07", while 12 stays "12".
std::string levelNumberText(int level) { return level < 10 ? " 0" + std::to_string(level) : std::to_string(level); }

void showLevelTipOrPlay(GameContext& game) {
  // Green mode and replays skip the tip and go straight to the check of startTimerNow below.
  const LevelTip* tip = game.switches.MODE_GREEN || game.gameState.doReplay
                            ? nullptr
                            : levelTip(game.currentWorld, game.appState.loadedLevelNumber);
  if (tip) {
    // While the tip is open the flag stays down and no play touches are attached; closing the tip
    // raises it and does the work of the branch without a tip.
    game.appState.startTimerNow = false;
    const Localizer& strings = game.localizer;
    showAlert(game, strings.getString(tip->title), strings.getString(tip->text), {strings.getString("OK")},
              [&game](const AlertEvent& event) {
                if (event.action != "clicked" && event.action != "cancelled") return;
                game.appState.startTimerNow = true;
                startLevelTimer(game);
                // If the game was paused while the tip was open, the rotation touch stays off
                // here; unPauseGame attaches it.
                attachPlayListeners(game, !game.appState.gamePaused);
              });
    return;
  }
  // With the flag already down, neither the timer nor the touches start here.
  if (game.appState.startTimerNow) {
    startLevelTimer(game);
    attachPlayListeners(game, true);
  }
}

// Leaves the level alone on plain green. The order matters: the green background goes to the front
// first, then the level layer goes over it.
void showGreenScreen(GameContext& game) {
  AppState& app = game.appState;
  if (platform::DisplayObject* grey = objectOf(app.background)) {
    grey->setFillColor({0, 1, 0, 1});
    grey->setVisible(true);
    grey->setAlpha(1);
    grey->toFront();
  }
  if (platform::DisplayObject* layer = objectOf(game.levelObjects.levelMainLayer)) layer->toFront();
  if (platform::DisplayObject* top = objectOf(game.gameState.gameUIGroupTop)) top->setVisible(false);
  // The parallax is held weakly, so it is paused only if it still exists.
  if (auto it = app.myParallax.find(game.currentWorld); it != app.myParallax.end())
    if (auto parallax = it->second.lock()) parallax->setPaused(true);
}

}  // namespace

void createGameUI(GameContext& game) {
  platform::Group* stage = stageOf(game);
  if (!stage) return;
  GameState& g = game.gameState;
  // The dead zone waits at y -192, out of the way; startLevelPlay moves it to 192 and hideGameUI
  // moves it back.
  g.deadZoneTouchCircle = touchCircle(*stage, 24, 160, -192).handle();
  for (Who who : kBothCharacters) createStilloButtonGroup(game, *stage, who);
  createTopBar(game, *stage);
  installDesktopControls(game);
}

void showComicBeforeUI(GameContext& game) {
  const KPSprite* spiral = spriteOf(game.levelObjects.mySpiralSprite);
  // The level's parameters are carried as the user info of the spiral sprite, so without that
  // sprite there is no comic.
  const auto* record = spiral ? dynamic_cast<const KPLevelParameter*>(spiral->userInfo()) : nullptr;
  // The comic goes first only if the first panel has a name and the screen call is filled in. This
  // function then returns without showing the interface.
  if (record && !record->comicPanel.empty() && !record->comicPanel.front().empty() && game.screens.showComicPanels) {
    game.screens.showComicPanels(record->comicPanel.front());
    return;
  }
  showGameUI(game);
  tweenObject(game, game.appState.blackBG, 0.4, {.alpha = 0});
  game.appState.isFirstComic = true;
}

void showGameUI(GameContext& game) {
  AppState& app = game.appState;
  GameState& g = game.gameState;
  app.gamePaused = false;
  if (platform::DisplayObject* pause = objectOf(g.gamePauseButton)) pause->setVisible(true);
  if (platform::DisplayObject* play = objectOf(g.gamePlayButton)) play->setVisible(false);
  // The time is reset before showLevelTime writes it, so the display does not keep the last
  // attempt's time.
  app.levelPlayingTimeSec = 0;
  showLevelTime(game);
  showBestLevelTime(game);
  if (auto* level = platform::resolveAs<platform::Text>(g.gameLevelDisplayText)) {
    level->setText(levelNumberText(app.loadedLevelNumber));
    level->setVisible(true);
  }
  if (app.levelAutoRotation != 0) showGameUIGearWheel(game);
  if (platform::DisplayObject* top = objectOf(g.gameUIGroupTop)) {
    top->setVisible(true);
    top->toFront();
  }
  for (Who who : kBothCharacters) {
    Character c = character(game, who);
    if (auto* counter = platform::resolveAs<platform::Text>(c.buttonText))
      counter->setText(std::to_string(c.pressesAtStart));
  }
  // The end of this slide is the signal to start play, so changing its delay or length also shifts
  // the start of physics and of the timer.
  slide(game, g.gameUIGroupTop, {.y = originY(game)}, kSlideInDelay, kSlideSeconds, [&game] { startLevelPlay(game); });
  // A character who starts with 0 presses gets no button, and his group stays hidden.
  for (Who who : kBothCharacters)
    if (character(game, who).pressesAtStart >= 1) showGameUIStilloButton(game, who);
  performWithDelay(game, 1, [&game](const DelayedCallArgument&) { delayedMoveLevelOnScreen(game); });
}

void startLevelPlay(GameContext& game) {
  AppState& app = game.appState;
  GameState& g = game.gameState;
  if (platform::DisplayObject* deadZone = objectOf(g.deadZoneTouchCircle)) {
    deadZone->setPosition(160, 192);
    deadZone->toFront();
    addTouch(game, g.deadZoneTouchCircle, g.deadZoneTouchListener, deadZoneTouchListener);
  }
  // When startLevelPhysicsOffscreen is set, physics is not started here, and gravity is not reset
  // either.
  if (!app.startLevelPhysicsOffscreen) startLevelPhysics(game);
  registerCharacterCollisions(game);
  app.gameIsPlayed = true;
  // Controller b reads this value: on GAME_SCREEN it presses the brother's button, elsewhere it
  // acts as the back key.
  app.userIsViewing = "GAME_SCREEN";
  if (platform::DisplayObject* marker = objectOf(g.myFingerTouch)) {
    marker->setVisible(false);
    marker->toFront();
  }
  if (game.switches.MODE_GREEN) showGreenScreen(game);
  // This comes last, so that the timer and the touches start on a level whose collisions are
  // already registered.
  showLevelTipOrPlay(game);
}

void hideGameUI(GameContext& game) {
  GameState& g = game.gameState;
  if (platform::DisplayObject* deadZone = objectOf(g.deadZoneTouchCircle)) deadZone->setPosition(160, -192);
  removeTouch(g.deadZoneTouchCircle, g.deadZoneTouchListener);
  // A stillo press lasts until a second one releases it, so without this a character held at the
  // end would still count as held.
  g.stilloButtonDown = g.brotherButtonDown = false;
  // The bar stays visible while it moves; gameUIIsHidden switches it off only on arrival.
  slide(game, g.gameUIGroupTop, {.y = originY(game) + kTopBarHiddenDy}, kSlideOutDelay, kSlideSeconds,
        [&game] { gameUIIsHidden(game); });
  for (Who who : kBothCharacters) hideGameUIStilloButton(game, who);
  if (game.appState.levelAutoRotation != 0) hideGameUIGearWheel(game);
}

void gameUIIsHidden(GameContext& game) {
  GameState& g = game.gameState;
  // Worlds count from 1 and gears from 0, so world 3 takes gear 2. The clamp keeps the index in
  // range: world 0 takes gear 0 and world 7 takes gear 3.
  for (platform::ObjectHandle h : {g.gameUIGroupTop, g.gameUIGroup, g.gameUIBrotherGroup,
                                   g.myRotatingGear[static_cast<std::size_t>(std::clamp(game.currentWorld, 1, 4) - 1)]})
    if (platform::DisplayObject* o = objectOf(h)) o->setVisible(false);
}

void showGameUIStilloButton(GameContext& game, Who who) {
  Character c = character(game, who);
  platform::DisplayObject* group = objectOf(c.buttonGroup);
  if (!group) return;
  group->setVisible(true);
  group->toFront();
  // The parts hold their screen places inside the group, so a group y of 0 puts them where they
  // belong.
  slide(game, c.buttonGroup, {.y = 0}, kSlideInDelay, kSlideSeconds);
}

void hideGameUIStilloButton(GameContext& game, Who who) {
  slide(game, character(game, who).buttonGroup, {.y = kButtonGroupHiddenY}, kSlideOutDelay, kSlideSeconds);
}

void delayedMoveLevelOnScreen(GameContext& game) {
  const platform::ObjectHandle layer = game.levelObjects.levelMainLayer;
  // The layer turns transparent at once, so it is not seen during the half second before it moves.
  if (platform::DisplayObject* l = objectOf(layer)) l->setAlpha(0);
  // Both tweens run side by side; the fade takes 0.5 seconds and the move 0.6, so the level is
  // fully opaque just before it arrives.
  slide(game, layer, {.x = 160}, 0.5, 0.6);
  slide(game, layer, {.alpha = 1}, 0.5, 0.5);
  for (Who who : kBothCharacters) {
    Character c = character(game, who);
    // The eyes of a character who is not in this level stay as they are.
    if (platform::DisplayObject* eye = objectOf(c.eyeAnim); eye && c.inGame) eye->setVisible(true);
  }
}

void showLevelTime(GameContext& game) {
  if (auto* t = platform::resolveAs<platform::Text>(game.gameState.timeText2))
    t->setText(formatTime(game.appState.levelPlayingTimeSec, false));
}

void showBestLevelTime(GameContext& game) {
  const std::string key = levelTimeKey(game.currentWorld, game.appState.loadedLevelNumber);
  // The best time is read from the settings by world and level, and kept in AppState as well as
  // shown.
  game.appState.levelPlayingBestTimeSec = game.settings.loadNumber(key);
  if (auto* t = platform::resolveAs<platform::Text>(game.gameState.timeText1))
    t->setText(formatTime(game.appState.levelPlayingBestTimeSec, false));
}

bool pauseButtonListener(GameContext& game, const platform::TouchEvent& event) {
  // Only the start of a touch toggles; otherwise lifting the finger would undo the pause. The
  // other phases still return true, so they do not pass to what lies beneath.
  if (event.phase != platform::TouchPhase::began) return true;
  if (game.appState.gamePaused)
    unPauseGame(game);
  else
    pauseGame(game);
  return true;
}

void pauseGame(GameContext& game) {
  AppState& app = game.appState;
  GameState& g = game.gameState;
  app.gamePaused = true;
  pauseLevelPhysics(game);
  if (platform::DisplayObject* pause = objectOf(g.gamePauseButton)) pause->setVisible(false);
  if (platform::DisplayObject* play = objectOf(g.gamePlayButton)) play->setVisible(true);
  // The stillo and rotation touches come off, but the pause listeners stay: the play button and
  // the pause key need them to resume.
  detachStilloListeners(game);
  detachRotationTouchListener(game);
  pauseParallaxScrolling(game);
  // These slides have no delay, so the stop and again buttons are in place after 0.4 seconds.
  for (platform::ObjectHandle button : {g.gameStopButton, g.gamePlayAgainButton})
    slide(game, button, {.x = kPauseX - originX(game)}, 0, 0.4);
  addTouch(game, g.gameStopButton, g.stopButtonListener, [&game](const platform::TouchEvent& e) {
    if (e.phase == platform::TouchPhase::began) stopLevel(game);
    return true;
  });
  addTouch(game, g.gamePlayAgainButton, g.playAgainButtonListener,
           [&game](const platform::TouchEvent& e) { return playAgainButtonListener(game, e); });
  if (game.levelObjects.levelLoader) game.levelObjects.levelLoader->setPaused(true);
  app.userIsViewing = "GAME_PAUSE";
}

void unPauseGame(GameContext& game) {
  AppState& app = game.appState;
  GameState& g = game.gameState;
  app.userIsViewing = "GAME_SCREEN";
  app.gamePaused = false;
  // This has to be resume and not start, which would turn gravity back to straight down under a
  // turned cell.
  resumeLevelPhysics(game);
  if (platform::DisplayObject* pause = objectOf(g.gamePauseButton)) pause->setVisible(true);
  if (platform::DisplayObject* play = objectOf(g.gamePlayButton)) play->setVisible(false);
  // The pause and play listeners are still attached and are skipped by addTouch; what comes back
  // are the stillo and rotation touches.
  attachPlayListeners(game, true);
  unPauseParallaxScrolling(game);
  // The touches come off before the buttons slide away, so a late tap on a moving button cannot
  // stop or restart the level.
  removeTouch(g.gameStopButton, g.stopButtonListener);
  removeTouch(g.gamePlayAgainButton, g.playAgainButtonListener);
  if (game.levelObjects.levelLoader) game.levelObjects.levelLoader->setPaused(false);
  for (platform::ObjectHandle button : {g.gameStopButton, g.gamePlayAgainButton})
    slide(game, button, {.x = kMenuButtonHiddenX - originX(game)}, 0, 0.4);
}

void attachPlayListeners(GameContext& game, bool withRotation) {
  GameState& g = game.gameState;
  for (Who who : kBothCharacters) {
    Character c = character(game, who);
    addTouch(game, c.buttonTouchCircle, c.buttonListener, [&game, who](const platform::TouchEvent& e) {
      if (e.phase == platform::TouchPhase::began) stilloButtonPressed(game, who);
      return false;  // the touch goes on to whatever lies beneath
    });
  }
  // One listener serves both buttons, because gamePaused decides which way it switches.
  const auto pauseListener = [&game](const platform::TouchEvent& e) { return pauseButtonListener(game, e); };
  addTouch(game, g.gamePauseButton, g.pauseButtonListener, pauseListener);
  addTouch(game, g.gamePlayButton, g.playButtonListener, pauseListener);
  if (withRotation) attachRotationTouchListener(game);
}

// Clearing these ids also silences the stillo keys, which check buttonListener before they press.
void detachStilloListeners(GameContext& game) {
  for (Who who : kBothCharacters) {
    Character c = character(game, who);
    removeTouch(c.buttonTouchCircle, c.buttonListener);
  }
}

// This ends pausing by key as well, since that tests pauseButtonListener. It must not be used for
// a pause itself, or nothing would be left to resume with.
void detachPauseListeners(GameContext& game) {
  GameState& g = game.gameState;
  removeTouch(g.gamePauseButton, g.pauseButtonListener);
  removeTouch(g.gamePlayButton, g.playButtonListener);
}
