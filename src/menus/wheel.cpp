/*
 * Loads the menu documents, sets their layers up on the wheel and carries out the change from one
 * screen to another, along with the gear, brake, press effects and back key. createMenus has to
 * run first, because it fills the handles and button tables that the rest works on; a document
 * that fails to load leaves an empty handle, and steps that need it are skipped. A change of
 * screen is a show followed by a hide: the hide takes input away at once, while the show hands it
 * over when its tween completes. Tweens that may overtake each other go through one registry of
 * names, so the latest request wins.
 */
#include "menus/wheel.h"

#include <array>
#include <string>

#include "app/alerts.h"
#include "app/delayed_call.h"
#include "app/game_context.h"
#include "app/localization_game.h"
#include "app/particle_presets.h"
#include "effects/lightning.h"
#include "game/game_ui.h"
#include "game/level_end.h"
#include "loader/kappel_loader.h"
#include "loader/kp_layer.h"
#include "menus/about_screen.h"
#include "menus/comics.h"
#include "menus/main_menu.h"
#include "menus/prison_choice.h"
#include "menus/result_screen.h"
#include "menus/settings_screen.h"
#include "menus/world_choice.h"
#include "platform/audio/audio.h"
#include "platform/display/display_tween.h"
#include "platform/display/group.h"
#include "platform/host/engine.h"
#include "platform/runtime/runtime.h"

namespace {

// ShowTurn's default delaySeconds is also 0.3. The layer turning in uses that one and the layer
// turning out uses this one, so the two must stay equal for both to start together.
constexpr double kTurnDelaySeconds = 0.3;
constexpr double kFadeSeconds = 1.5;          // the wheel and its gear fade in and out
// Example: a wheel step from 360 to 348 is -12 degrees, which turns the gear by -21.5 * -12 = 258
// degrees.
constexpr double kGearTurnsPerWheel = -21.5;  // the small gear turns against the big wheel
constexpr double kWheelAwayAngle = 324;
// kBrakeRestY has to match the y of kBrakePlace, so that the brake is created where a hide later
// leaves it.
constexpr double kBrakeRestY = -46, kBrakeSeconds = 0.15, kBrakeHideDelaySeconds = 0.2;
constexpr double kPressScale = 1.02, kPressMs = 200;
constexpr platform::Point kGearPlace{218, -30}, kBrakePlace{76, -46};
constexpr std::string_view kMenuElementsDocument = "RV_MenuElements_New.prvs";
constexpr std::string_view kMenuElementsSheet = "RV_MenuElements_New";

platform::Tweens& tweens(GameContext& game) { return game.runtime->tweens(); }

platform::DisplayObject* wheelLayer(GameContext& game) { return platform::resolve(game.appState.menuWheelMainLayer); }

// The gear's angle is computed from the wheel's current angle and not added up frame by frame, so
// a dropped frame or a jump of the wheel leaves no error behind.
void turnGearWithWheel(GameContext& game) {
  platform::DisplayObject* gear = platform::resolve(game.gameState.myRotatingGearMain);
  platform::DisplayObject* wheel = wheelLayer(game);
  if (gear && wheel) gear->setRotation(kGearTurnsPerWheel * wheel->rotation());
}

// A tween kept under `name` in the transition registry, replacing the one before it, so that
// a late completion of an earlier show or hide cannot undo a later one.
void stashTween(GameContext& game, std::string_view name, platform::TweenId id) {
  auto it = game.transitionStash.find(name);
  if (it != game.transitionStash.end()) {
    // An entry is not erased when its tween ends, so the id cancelled here may belong to a tween
    // that has already finished.
    tweens(game).cancel(it->second);
    it->second = id;
  } else {
    game.transitionStash.emplace(std::string(name), id);
  }
}

// A sprite of the menu elements sheet, hidden, in `parent`.
platform::ObjectHandle makeMenuElement(platform::Group& parent, std::string_view name, platform::Point place) {
  KPSprite::Created created =
      KappelLoader::createSpriteFromRVDocument(nullptr, name, kMenuElementsSheet, kMenuElementsDocument);
  // An empty handle stands for a sprite that could not be made; gear and brake code resolves it to
  // null and does nothing.
  if (!created.owned) return {};
  // The group takes over ownership here, so created.owned must not be used afterwards; the sprite
  // is reached through the returned reference. The cast holds because the object was created as a
  // KPSprite.
  KPSprite& sprite = static_cast<KPSprite&>(parent.insert(std::move(created.owned)));
  sprite.setPosition(place.x, place.y);
  sprite.setVisible(false);
  return sprite.handle();
}

// One menu document as the table of screens names it.
struct MenuDocument {
  std::string file;
  // Pointers to AppState members let loadMenuDocument write loader, layer and buttons for any row,
  // and let createMenus recognise a row by its layer member.
  std::shared_ptr<KappelLoader> AppState::*loader;
  platform::ObjectHandle AppState::*layer;
  std::vector<MenuButton> AppState::*buttons;  // null for the wheel
  int buttonTag;
};

// Any target platform other than IOS or FIRE ends up with the Google Play document.
std::string settingsDocument(const BuildSwitches& switches) {
  if (switches.targetPlatform == "IOS") return "MenuSettings.pkps";
  if (switches.targetPlatform == "FIRE") return "MenuSettingsAmazon.pkps";
  return "MenuSettingsGooglePlay.pkps";
}

// Here FIRE shares the document used for IOS, unlike in settingsDocument where it has its own.
std::string prisonDocument(const BuildSwitches& switches) {
  return switches.targetPlatform == "ANDROID" ? "MenuChoosePrisonGooglePlay.pkps" : "MenuChoosePrison.pkps";
}

// A row added here is loaded without further code, but createMenus treats a layer it does not name
// as a wheel screen and anchors it at the hub. A layer meant to stand elsewhere needs its own
// branch there.
std::vector<MenuDocument> menuDocuments(const BuildSwitches& switches) {
  using A = AppState;
  return {
      {"MenuMainBigWheel.pkps", &A::menuWheelLoader, &A::menuWheelMainLayer, nullptr, 0},
      {"MenuMain.pkps", &A::menuMainLoader, &A::menuMainMainLayer, &A::buttonMenuMainTable, BUTTON_MAIN},
      {settingsDocument(switches), &A::menuSettingsLoader, &A::menuSettingsMainLayer, &A::buttonMenuSettingsTable,
       BUTTON_SETTINGS},
      {"MenuAbout.pkps", &A::menuAboutLoader, &A::menuAboutMainLayer, &A::buttonMenuAboutTable, BUTTON_ABOUT},
      {"MenuChooseWorld.pkps", &A::menuChooseWorldLoader, &A::menuChooseWorldMainLayer, &A::buttonMenuChooseWorldTable,
       BUTTON_WORLD},
      {prisonDocument(switches), &A::menuChoosePrisonLoader, &A::menuChoosePrisonMainLayer,
       &A::buttonMenuChoosePrisonTable, BUTTON_PRISON},
      {"MenuComicNew.pkps", &A::menuNewComicsLoader, &A::menuNewComicsMainLayer, &A::buttonMenuNewComicsTable,
       BUTTON_COMICS},
      {"MenuOver.pkps", &A::menuOverLoader, &A::menuOverMainLayer, &A::buttonMenuOverTable, BUTTON_OVER},
  };
}

// Loads, builds and collects one document; the layer stays where the document put it.
KPLayer* loadMenuDocument(GameContext& game, const MenuDocument& document) {
  AppState& a = game.appState;
  auto& loader = a.*document.loader;
  // The loader is stored before the check, so it stays in AppState even if loading failed. The
  // layer handle and button table are then left as they were.
  loader = std::shared_ptr<KappelLoader>(KappelLoader::initWithContentOfFile(document.file));
  if (!loader->isLoaded()) return nullptr;
  loader->instantiateObjects();
  loader->removeBackgroundColor();
  KPLayer* layer = loader->layerWithUniqueName("MAIN_LAYER");
  if (!layer) return nullptr;
  a.*document.layer = layer->handle();
  if (document.buttons) {
    auto& buttons = a.*document.buttons;
    // Cleared first, so that loading a document again does not list its buttons twice.
    buttons.clear();
    // Only the sprite is known at this point. Texts are added by the create functions, and the
    // touch listener comes when a show has finished.
    for (KPSprite* sprite : loader->spritesWithTag(document.buttonTag)) buttons.push_back({.sprite = sprite->handle()});
  }
  return layer;
}

// Gives an empty handle when the loader is absent or has no sprite of that name.
platform::ObjectHandle spriteNamed(const GameContext& game, std::shared_ptr<KappelLoader> AppState::*loader,
                                   std::string_view name) {
  const auto& l = game.appState.*loader;
  KPSprite* sprite = l ? l->spriteWithUniqueName(name) : nullptr;
  return sprite ? sprite->handle() : platform::ObjectHandle{};
}

// A wheel screen's layer: anchored at the hub, turned out to 12 degrees, hidden.
void putOnTheWheel(GameContext& game, KPLayer& layer, double alpha) {
  const double hub = game.appState.wheelHubDistance;
  // The children move by (-160, -hub) and the layer by (160, hub), so at rotation 0 the picture
  // stays put: a child at x 100 goes to -60 and still appears at 100. Only the point the layer
  // turns about has changed.
  moveAnchorPointForMainLayerFromTopLeftToPixelPos(layer, 160, hub);
  layer.setPosition(160, hub);
  layer.setRotation(12);
  layer.setVisible(false);
  layer.setAlpha(alpha);
}

// The wheel, its gear and brake (and the smoke) on top of the menus' bottom group, in this order.
void stackWheelInMenuBackground(GameContext& game) {
  AppState& a = game.appState;
  auto* menuBGGroup = platform::resolveAs<platform::Group>(a.menuBGGroup);
  if (!menuBGGroup) return;
  // The order of this list is the stacking order: wheel, then gear, then brake. The emitter
  // follows last so that its smoke lies above all three.
  for (platform::ObjectHandle handle :
       {a.menuWheelMainLayer, game.gameState.myRotatingGearMain, game.gameState.myGearBrakeMain})
    if (platform::DisplayObject* object = platform::resolve(handle)) menuBGGroup->insert(*object);
  putEmitterOnTop(game, "E1", *menuBGGroup);
}

void prepareTheWheel(GameContext& game, KPLayer& wheel) {
  AppState& a = game.appState;
  wheel.setPosition(160, a.wheelHubDistance);
  // The wheel starts turned out by 12 degrees like the screens, and transparent; the tween below
  // fades it in without turning it.
  wheel.setRotation(12);
  wheel.setAlpha(0);
  tweens(game).tween(platform::displayTarget(wheel.handle()), kFadeSeconds, {.alpha = 1},
                     {.delay = kTurnDelaySeconds, .ease = platform::easing::outQuad});
  auto* menuBGGroup = platform::resolveAs<platform::Group>(a.menuBGGroup);
  if (!menuBGGroup) return;
  // The gear has to exist before showMainUIGearWheel, and both sprites before the stacking, since
  // each of those steps skips an empty handle.
  game.gameState.myRotatingGearMain = makeMenuElement(*menuBGGroup, "SmallGearWheelMain", kGearPlace);
  showMainUIGearWheel(game);
  game.gameState.myGearBrakeMain = makeMenuElement(*menuBGGroup, "WheelBrakeBackButton", kBrakePlace);
  stackWheelInMenuBackground(game);
}

}  // namespace

void attachButtonListeners(GameContext& game, const WheelScreen& screen) {
  std::vector<MenuButton>& buttons = game.appState.*screen.buttons;
  for (std::size_t index = 0; index < buttons.size(); ++index) {
    platform::DisplayObject* sprite = platform::resolve(buttons[index].sprite);
    // A button that already has a listener is passed over, so showing a screen twice does not make
    // one touch act twice.
    if (!sprite || buttons[index].touchListener) continue;
    // The index is captured and looked up again at each touch, because a reference into the vector
    // would dangle if the table were refilled. The screen is captured by reference, so a
    // WheelScreen must outlive its listeners, as a namespace-scope constant does.
    buttons[index].touchListener = sprite->addTouchListener([&game, &screen, index](const platform::TouchEvent& event) {
      const std::vector<MenuButton>& current = game.appState.*screen.buttons;
      if (event.phase == platform::TouchPhase::began && game.appState.buttonAnimationIsOver && index < current.size())
        screen.press(game, current[index], event);
      // Touches that are ignored, during a press animation or after the "began" phase, give the
      // same result as those that acted.
      return true;
    });
  }
}

void detachButtonListeners(GameContext& game, const WheelScreen& screen) {
  for (MenuButton& button : game.appState.*screen.buttons) {
    if (platform::DisplayObject* sprite = platform::resolve(button.sprite))
      sprite->removeTouchListener(button.touchListener);
    // Zero means no listener; without this reset attachButtonListeners would skip the button at
    // the next show.
    button.touchListener = 0;
  }
}

// The shift adds up, so a second call for the same layer would move its children away from the hub
// point again.
void moveAnchorPointForMainLayerFromTopLeftToPixelPos(platform::Group& layer, double x, double y) {
  for (std::size_t i = 0; i < layer.numChildren(); ++i) layer.child(i).translate(-x, -y);
}

// The inverse of placing a layer at (160, hub): a point at x 200 on the resting screen has x 40 in
// the layer.
platform::Point restingToLayer(const GameContext& game, platform::Point resting) {
  return {resting.x - 160, resting.y - game.appState.wheelHubDistance};
}

void createMenus(GameContext& game) {
  AppState& a = game.appState;
  for (const MenuDocument& document : menuDocuments(game.switches)) {
    KPLayer* layer = loadMenuDocument(game, document);
    // A document that could not be loaded is left out, and the remaining ones are still prepared.
    if (!layer) continue;
    if (document.layer == &AppState::menuWheelMainLayer) {
      prepareTheWheel(game, *layer);
    } else if (document.layer == &AppState::menuMainMainLayer) {
      a.menuMainTitleStillo = spriteNamed(game, &AppState::menuMainLoader, "TitleStillo@2_1");
      // Done before putOnTheWheel shifts the layer's children; afterwards a direct child's y would
      // count from the hub and not from the top of the document.
      if (platform::DisplayObject* title = platform::resolve(a.menuMainTitleStillo)) title->setY(180);
      // Alpha 0 because the main menu fades in as it turns; the other wheel screens start opaque.
      putOnTheWheel(game, *layer, 0);
      setCorrectLogoSubtitle(game, *layer, game.gameState.startLocale);
    } else if (document.layer == &AppState::menuNewComicsMainLayer) {
      // This layer and the MENU_OVER layer are not anchored at the hub. They wait hidden and
      // offset, by 320 to the right here and by 210 upwards there.
      layer->setPosition(320, 0);
      layer->setVisible(false);
    } else if (document.layer == &AppState::menuOverMainLayer) {
      a.prisonStatsCup = spriteNamed(game, &AppState::menuOverLoader, "PrisonStatsCup");
      layer->setPosition(0, -210);
      layer->setVisible(false);
    } else {
      // World 1 has no lock, so the search starts at 2 and looks for "Lock-W02", "Lock-W03" and so
      // on.
      if (document.layer == &AppState::menuChooseWorldMainLayer)
        for (int w = 2; w <= kNumberOfWorlds; ++w)
          a.worldLocks[static_cast<std::size_t>(w)] =
              spriteNamed(game, &AppState::menuChooseWorldLoader, "Lock-W0" + std::to_string(w));
      putOnTheWheel(game, *layer, 1);
    }
  }
  // Texts come after the loop because they are placed from the button sprites, whose coordinates
  // are final only once putOnTheWheel has shifted them.
  createMenuTexts(game);
  if (auto* overLayer = platform::resolveAs<platform::Group>(a.menuOverMainLayer))
    putEmitterOnTop(game, "E_Cup", *overLayer);
}

void createMenuTexts(GameContext& game) {
  createMenuMainTexts(game);
  createMenuSettingsTexts(game);
  createMenuAboutTexts(game);
  createMenuChooseWorldTexts(game);
  createMenuChoosePrisonTexts(game);
  createMenuOverTexts(game);
}

// Call it after createMenuTexts: the world names, for one, are created empty and get their words
// here.
void updateMenuTexts(GameContext& game) {
  updateMenuMainTexts(game);
  updateMenuSettingsTexts(game);
  updateMenuAboutTexts(game);
  updateMenuChooseWorldTexts(game);
}

void showWheelScreen(GameContext& game, const WheelScreen& screen, const ShowTurn& turn) {
  AppState& a = game.appState;
  myResizeViewport(game.device);
  // Lifts the lock of a press still animating. A press listener therefore calls its show before
  // pressEffects, which sets the lock again; the other way round the new lock would be lost.
  a.buttonAnimationIsOver = true;
  platform::DisplayObject* layer = platform::resolve(a.*screen.layer);
  if (!layer || !game.runtime) return;
  if (turn.bringWheelBack) bringTheWheelBack(game);
  // The starting angle picks the direction of the turn. From 360 to 348 the wheel goes back 12
  // degrees, whereas from 0 it would run 348 degrees forward. The gear is set along with it and
  // does not wait for the next frame.
  if (turn.wheelFrom)
    if (platform::DisplayObject* wheel = wheelLayer(game)) {
      wheel->setRotation(*turn.wheelFrom);
      turnGearWithWheel(game);
    }
  layer->setVisible(true);
  layer->setRotation(turn.from);
  if (turn.fromAlpha) layer->setAlpha(*turn.fromAlpha);

  const double seconds = game.switches.MENU_CHANGE_ROTATION_TIME;
  const platform::TweenOptions options{.delay = turn.delaySeconds, .ease = a.menuTurnEasing};
  platform::TweenValues layerTo{.rotation = 0};
  // Alpha joins the tween only when a starting alpha was given; otherwise the layer keeps the one
  // it has.
  if (turn.fromAlpha) layerTo.alpha = 1;
  platform::TweenOptions layerOptions = options;
  // Runs when the layer has arrived. If a hide of the same screen replaces the tween first, the
  // buttons must stay without listeners, which is why both use the same registry name.
  layerOptions.onComplete = [&game, &screen] {
    attachButtonListeners(game, screen);
    game.appState.userIsViewing = std::string(screen.userIsViewing);
    if (screen.brake) showMainUIGearBrake(game, screen.brake->x, screen.brake->y);
    if (screen.shown) screen.shown(game);
  };
  stashTween(game, screen.userIsViewing,
             tweens(game).tween(platform::displayTarget(a.*screen.layer), seconds, layerTo, layerOptions));
  // All screens share this one name, so the wheel follows the most recent call. Alpha 1 also
  // brings it back after bringTheWheelBack has made it transparent.
  stashTween(game, "menuWheel",
             tweens(game).tween(platform::displayTarget(a.menuWheelMainLayer), seconds,
                                {.rotation = screen.wheelAngle, .alpha = 1}, options));
}

void hideWheelScreen(GameContext& game, const WheelScreen& screen, const HideTurn& turn) {
  AppState& a = game.appState;
  detachButtonListeners(game, screen);
  // Clearing this after the next screen's show has been called does no harm, as the show writes
  // its own name only when its turn ends.
  a.userIsViewing.reset();
  if (!game.runtime) return;
  const double seconds = game.switches.MENU_CHANGE_ROTATION_TIME;
  platform::TweenOptions layerOptions{.delay = kTurnDelaySeconds, .ease = a.menuTurnEasing};
  if (turn.invisibleAtEnd)
    layerOptions.onComplete = [&game, &screen] {
      if (platform::DisplayObject* layer = platform::resolve(game.appState.*screen.layer)) layer->setVisible(false);
    };
  stashTween(
      game, screen.userIsViewing,
      tweens(game).tween(platform::displayTarget(a.*screen.layer), seconds, {.rotation = turn.to}, layerOptions));
  // Screens with a brake send it up here, and the next screen that has one lowers it again at the
  // end of its turn.
  if (turn.hideBrake) hideMainUIGearBrake(game);
  if (turn.wheelAway) {
    platform::TweenOptions wheelOptions{.delay = kTurnDelaySeconds, .ease = a.menuTurnEasing};
    wheelOptions.onComplete = [&game] {
      if (platform::DisplayObject* wheel = wheelLayer(game)) wheel->setVisible(false);
    };
    // Takes the place of any wheel tween still running, so a turn begun by an earlier show cannot
    // pull the wheel back into view.
    stashTween(game, "menuWheel",
               tweens(game).tween(platform::displayTarget(a.menuWheelMainLayer), seconds,
                                  {.rotation = kWheelAwayAngle, .alpha = 0}, wheelOptions));
    hideMainUIGearWheel(game);
  }
}

void showMainUIGearWheel(GameContext& game) {
  platform::DisplayObject* gear = platform::resolve(game.gameState.myRotatingGearMain);
  if (!gear || !game.runtime) return;
  gear->setAlpha(0);
  gear->setVisible(true);
  gear->toFront();
  stashTween(game, "gearWheel",
             tweens(game).tween(platform::displayTarget(gear->handle()), kFadeSeconds, {.alpha = 1},
                                {.delay = kTurnDelaySeconds, .ease = platform::easing::outQuad}));
  AppState& a = game.appState;
  // One frame listener is enough however often the gear is shown; it stays connected until a
  // fade-out has completed.
  if (!a.gearWheelFrameListener)
    a.gearWheelFrameListener = game.runtime->enterFrame.connect([&game](const platform::FrameEvent&) {
      turnGearWithWheel(game);  // turnMainUIGearWheelWithBigWheelListener
      return false;
    });
}

void hideMainUIGearWheel(GameContext& game) {
  platform::DisplayObject* gear = platform::resolve(game.gameState.myRotatingGearMain);
  if (!gear || !game.runtime) return;
  platform::TweenOptions options{.delay = kTurnDelaySeconds, .ease = platform::easing::outBack};
  options.onComplete = [&game] {
    if (platform::DisplayObject* g = platform::resolve(game.gameState.myRotatingGearMain)) g->setVisible(false);
    // Disconnected at the end and not at the start, so that the gear keeps turning with the wheel
    // while both fade. A new show in the meantime replaces this tween, and the listener stays.
    game.appState.gearWheelFrameListener.disconnect();
  };
  stashTween(game, "gearWheel",
             tweens(game).tween(platform::displayTarget(gear->handle()), kFadeSeconds, {.alpha = 0}, options));
}

void showMainUIGearBrake(GameContext& game, double x, double y) {
  platform::DisplayObject* brake = platform::resolve(game.gameState.myGearBrakeMain);
  if (!brake || !game.runtime) return;
  brake->setVisible(true);
  // x changes at once and y starts from rest each time, so the brake slides straight down at the
  // new screen's place.
  brake->setPosition(x, kBrakeRestY);
  stashTween(game, "gearBrake",
             tweens(game).tween(platform::displayTarget(brake->handle()), kBrakeSeconds, {.y = y},
                                {.ease = platform::easing::outQuad}));
}

void hideMainUIGearBrake(GameContext& game) {
  platform::DisplayObject* brake = platform::resolve(game.gameState.myGearBrakeMain);
  if (!brake || !game.runtime) return;
  platform::TweenOptions options{.delay = kBrakeHideDelaySeconds, .ease = platform::easing::outQuad};
  options.onComplete = [&game] {
    if (platform::DisplayObject* b = platform::resolve(game.gameState.myGearBrakeMain)) b->setVisible(false);
  };
  stashTween(game, "gearBrake",
             tweens(game).tween(platform::displayTarget(brake->handle()), kBrakeSeconds, {.y = kBrakeRestY}, options));
}

void animateButtonPress(GameContext& game, platform::DisplayObject& button) {
  game.appState.buttonAnimationIsOver = false;
  button.setScale(kPressScale, kPressScale);
  // The delay is in milliseconds, unlike the tweens' seconds. The handle is captured because the
  // button may be gone by then; the lock is lifted even so, or the menus would stay blocked.
  performWithDelay(game, kPressMs, [&game, handle = button.handle()](const DelayedCallArgument&) {
    if (platform::DisplayObject* b = platform::resolve(handle)) b->setScale(1, 1);
    game.appState.buttonAnimationIsOver = true;
  });
}

void playLightningSound(GameContext& game) {
  if (!game.appState.sfxOn || !game.runtime || !game.engine || !game.engine->audio) return;
  const std::array<platform::SoundHandle, 3> sounds{game.appState.sndLighning1, game.appState.sndLighning2,
                                                    game.appState.sndLighning3};
  // The two bounds are the first and last index of the array and must follow its size.
  game.engine->audio->play(sounds[static_cast<std::size_t>(game.runtime->random().integer(0, 2))]);
}

void pressEffects(GameContext& game, const MenuButton& button, platform::Point boltStart,
                  const platform::TouchEvent& touch) {
  // Without a sprite there is no pulse and no press lock, but bolt and thunder still come.
  if (platform::DisplayObject* sprite = platform::resolve(button.sprite)) animateButtonPress(game, *sprite);
  newLightning(game, boltStart.x, boltStart.y, touch.x, touch.y);
  playLightningSound(game);
}

namespace {

// The actions are plain function pointers, so the lambdas in the table cannot capture and get
// everything through `game`.
struct BackKeyAction {
  std::string_view userIsViewing;
  void (*act)(GameContext& game);
};

// The names must match the values written to userIsViewing, and a name not listed makes the back
// key do nothing. Wheel entries show the target screen first and then hide the current one, both
// with forward false.
constexpr BackKeyAction kBackKeyActions[] = {
    {"MENU_MAIN", [](GameContext& game) { game.runtime->requestExit(); }},
    {"MENU_SETTINGS",
     [](GameContext& game) {
       showMenuMain(game, false);
       hideMenuSettings(game, false);
     }},
    {"MENU_ABOUT",
     [](GameContext& game) {
       showMenuSettings(game, false);
       hideMenuAbout(game, false);
     }},
    {"MENU_WORLD",
     [](GameContext& game) {
       showMenuMain(game, false);
       hideMenuChooseWorld(game, false);
     }},
    {"MENU_PRISON",
     [](GameContext& game) {
       showMenuChooseWorld(game, false);
       hideMenuChoosePrison(game, false);
     }},
    {"GAME_SCREEN", [](GameContext& game) { pauseGame(game); }},
    {"GAME_PAUSE", [](GameContext& game) { stopLevel(game); }},
    {"MENU_COMICS", [](GameContext& game) { menuNewComicsPanelTouchListener(game); }},
    {"MENU_OVER", [](GameContext& game) { menuOverGoHome(game); }},
};

}  // namespace

bool onKeyEvent(GameContext& game, const platform::KeyEvent& event) {
  const bool back = event.keyName == "back";
  // The press is only consumed; the action waits for the release, so one stroke of the key acts
  // once.
  if (back && event.phase == platform::KeyPhase::down) return true;
  const bool simulatorBack = event.keyName == "b" && event.phase == platform::KeyPhase::down && game.device.isSimulator;
  if (!(back && event.phase == platform::KeyPhase::up) && !simulatorBack) return false;
  // An open alert takes the key before the screen beneath it does.
  if (closeNewestAlert(game)) return true;
  // No screen has the input, as during a turn: the key counts as handled but changes nothing.
  if (!game.appState.userIsViewing || !game.runtime) return true;
  for (const BackKeyAction& action : kBackKeyActions)
    if (action.userIsViewing == *game.appState.userIsViewing) {
      action.act(game);
      // The loop must stop here, because a hide called by the action empties userIsViewing and the
      // next comparison would read an empty optional.
      break;
    }
  return true;
}

void bringTheWheelBack(GameContext& game) {
  if (platform::DisplayObject* wheel = wheelLayer(game)) {
    wheel->setVisible(true);
    // The wheel stays transparent until a later tween raises its alpha, as showWheelScreen does
    // right after this call.
    wheel->setAlpha(0);
  }
  showMainUIGearWheel(game);
  // Comes after showMainUIGearWheel, which moves the gear to the front; stacking again puts brake
  // and smoke back above it.
  stackWheelInMenuBackground(game);
}
