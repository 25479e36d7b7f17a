/*
 * Loads a world's background, shows it behind the game, stops it for the menu and releases it.
 * Loading is a chain of delayed steps: loadWorldParallax opens the document, setUpWorldParallax
 * builds the hidden scene and loads the music, and worldParallaxReady preloads a level document
 * and then enters the world or goes on with start-up. enterWorldFromMenu and returnToMenuScene
 * fade a grey rectangle out and in over the scene. The state lives in AppState: parallaxLoaded
 * names the loaded world, the tables are keyed by world, and the tween ids are kept for pausing
 * and cancelling.
 */
#include "game/world_backgrounds.h"

#include <cstdio>

#include "app/delayed_call.h"
#include "app/game_context.h"
#include "app/particle_presets.h"
#include "app/start_up.h"
#include "game/game_access.h"
#include "game/level_files.h"
#include "game/music.h"
#include "loader/kappel_loader.h"
#include "loader/kp_layer.h"
#include "loader/nodes/parallax_node.h"
#include "platform/audio/audio.h"
#include "platform/display/group.h"
#include "platform/files/files.h"
#include "platform/host/engine.h"

namespace {

constexpr double kStepDelayMs = 200;
constexpr double kLightAnchorY = 0.433333, kLightY = 192;

// Pads to two digits: 7 gives "07", 12 stays "12".
std::string twoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// A loader is kept even when its file is missing, so that it is released the same way.
std::shared_ptr<KappelLoader> loadDocument(const std::string& file) {
  return std::shared_ptr<KappelLoader>(KappelLoader::initWithContentOfFile(file));
}

platform::DisplayObject* mainLayerOf(const KappelLoader& loader) { return loader.layerWithUniqueName("MAIN_LAYER"); }

// Sets the alpha to 0 as well, so whoever shows the object again must restore both, as
// enterWorldFromMenu does for the background layer.
void hide(platform::DisplayObject* object) {
  if (!object) return;
  object->setVisible(false);
  object->setAlpha(0);
}

// The size and the alpha of the light pulse separately, each with its own target and duration.
struct LightPulse {
  double scale, scaleSeconds, alpha, alphaSeconds;
};

// World n uses row n - 1. If kNumberOfWorlds grows, a row must be added, because a missing one is
// filled with zeros and would shrink the light to nothing.
constexpr LightPulse kLightPulses[kNumberOfWorlds] = {
    {4.5, 2.3, 0.85, 1.7},
    {4.5, 1.3, 0.8, 2.7},
    {4.5, 1.3, 0.75, 1.7},
    {10, 1.3, 0.7, 2.7},
};

// Goes by the loaded world, whereas currentParallax goes by the current one. Null when no
// background is loaded.
KappelLoader* backgroundLoader(GameContext& game) {
  if (!game.appState.parallaxLoaded) return nullptr;
  auto it = game.appState.tableParallaxLoader.find(*game.appState.parallaxLoaded);
  return it == game.appState.tableParallaxLoader.end() ? nullptr : it->second.get();
}

// Uses find, since operator[] would add an empty entry for a world that isn't loaded.
platform::ObjectHandle backgroundLayer(GameContext& game, int world) {
  auto it = game.appState.tableParallaxesMainLayer.find(world);
  return it == game.appState.tableParallaxesMainLayer.end() ? platform::ObjectHandle{} : it->second;
}

// Every tween of the world's background animation, for pausing and resuming them together.
// The current world's "Parallax_1", while its background is loaded.
std::shared_ptr<KPParallaxNode> currentParallax(const GameContext& game) {
  // The table holds a weak pointer, so the result is also null once the node itself is gone.
  auto it = game.appState.myParallax.find(game.currentWorld);
  return it == game.appState.myParallax.end() ? nullptr : it->second.lock();
}

// Gathers the ids of every world's animations, so that callers needn't ask which world is showing.
std::vector<platform::TweenId> backgroundTweens(const AppState& app) {
  std::vector<platform::TweenId> ids{app.parallaxLightTween1, app.parallaxLightTween3};
  ids.insert(ids.end(), app.parallaxBGW01TableTween.begin(), app.parallaxBGW01TableTween.end());
  for (platform::TweenId id : {app.blackholeTween1, app.blackholeTween2, app.blackhole2Tween1, app.blackhole2Tween2})
    ids.push_back(id);
  return ids;
}

// Overwrites the stored tween ids, so cancelWorldAnimations must run first; otherwise running
// tweens could no longer be reached through them.
void startWorldAnimations(GameContext& game) {
  AppState& app = game.appState;
  const int world = game.currentWorld;
  if (world < 1 || world > kNumberOfWorlds) return;
  const LightPulse& light = kLightPulses[world - 1];
  // Two tweens on one light with different durations, 2.3 s for size and 1.7 s for alpha in world
  // 1, so the two pulses drift against each other.
  app.parallaxLightTween1 =
      pulseObject(game, app.parallaxLight, light.scaleSeconds, {.xScale = light.scale, .yScale = light.scale});
  app.parallaxLightTween3 = pulseObject(game, app.parallaxLight, light.alphaSeconds, {.alpha = light.alpha});
  app.parallaxBGW01TableTween.clear();
  if (world == 1)
    for (platform::ObjectHandle sprite : app.parallaxBGW01Table)
      app.parallaxBGW01TableTween.push_back(pulseObject(game, sprite, 2.3, {.y = 196, .yScale = 2.04}));
  if (world == 4) {
    const platform::TweenOptions turning{.ease = platform::easing::linear, .repeatCount = 0};
    // Both holes start from 0 so that the tween covers its whole way. A hole left at 200 degrees
    // would turn only 159.9 in the same time.
    if (platform::DisplayObject* hole = objectOf(app.blackhole)) hole->setRotation(0);
    if (platform::DisplayObject* hole = objectOf(app.blackhole2)) hole->setRotation(0);
    // 359.9 degrees in 50 s is about 7.2 degrees a second; the second hole, with 30 s, turns at
    // about 12.
    app.blackholeTween1 = tweenObject(game, app.blackhole, 50, {.rotation = 359.9}, turning);
    app.blackholeTween2 = pulseObject(game, app.blackhole, 1.7, {.alpha = 0.7});
    app.blackhole2Tween1 = tweenObject(game, app.blackhole2, 30, {.rotation = 359.9}, turning);
    app.blackhole2Tween2 = pulseObject(game, app.blackhole2, 1.4, {.alpha = 0.55});
  }
}

// Only the tweens go. The sprite handles stay, so startWorldAnimations can animate the same
// background again.
void cancelWorldAnimations(GameContext& game) {
  AppState& app = game.appState;
  for (platform::TweenId* id : {&app.parallaxLightTween1, &app.parallaxLightTween3, &app.blackholeTween1,
                                &app.blackholeTween2, &app.blackhole2Tween1, &app.blackhole2Tween2})
    cancelTween(game, *id);
  for (platform::TweenId& id : app.parallaxBGW01TableTween) cancelTween(game, id);
  app.parallaxBGW01TableTween.clear();
}

}  // namespace

// World 2, level 7 gives "Stillo_Lvl_W02_007.pkps": the level has a fixed 0 in front of its two
// digits. Level 0 is the document that preloadWorldDocument loads.
std::string levelFileName(int world, int level) {
  return "Stillo_Lvl_W" + twoDigits(world) + "_0" + twoDigits(level) + ".pkps";
}
std::string worldBackgroundFileName(int world) { return "ParallaxWorld" + twoDigits(world) + ".pkps"; }
// The number isn't padded here: world 3 has "World3.mp3" but "ParallaxWorld03.pkps".
std::string worldMusicFileName(int world) { return "World" + std::to_string(world) + ".mp3"; }

void loadWorldParallax(GameContext& game) {
  AppState& a = game.appState;
  // A background that is still loaded from an earlier visit is entered at once. Otherwise the old
  // one is released before the new one is opened.
  if (a.parallaxLoaded == game.currentWorld) {
    enterWorldFromMenu(game);
    return;
  }
  if (a.parallaxLoaded) unloadWorldParallax(game, *a.parallaxLoaded);
  a.parallaxLoaded = game.currentWorld;
  a.tableParallaxLoader[game.currentWorld] = loadDocument(worldBackgroundFileName(game.currentWorld));
  performStepWithDelay(game, kStepDelayMs, setUpWorldParallax);
}

// If the document didn't load, the scene is skipped, but the music is still loaded and the next
// step still scheduled, so the chain doesn't stop here.
void setUpWorldParallax(GameContext& game) {
  AppState& a = game.appState;
  const int world = game.currentWorld;
  const std::shared_ptr<KappelLoader>& loader = a.tableParallaxLoader[world];
  if (loader && loader->isLoaded()) {
    loader->instantiateSprites();
    loader->removeBackgroundColor();
    platform::DisplayObject* layer = mainLayerOf(*loader);
    if (layer) a.tableParallaxesMainLayer[world] = layer->handle();
    if (KPParallaxNode* parallax = loader->parallaxWithUniqueName("Parallax_1")) {
      // The scrolling stands still while the scene is hidden; enterWorldFromMenu sets the speed
      // and lets it run.
      parallax->setSpeed(0);
      parallax->setPaused(true);
      a.myParallax[world] = loader->loadedParallaxes.at(parallax->kpUniqueName);
    }
    hide(layer);
    if (KPSprite* light = loader->spriteWithUniqueName("Licht")) {
      light->setAnchor(light->anchorX(), kLightAnchorY);
      light->setY(kLightY);
      light->setBlendMode(platform::BlendMode::normal);
      a.parallaxLight = light->handle();
      game.gameState.touchAreaX1.reset();
      game.gameState.touchAreaY1.reset();
    }
    // The handles are appended, so the table has to be empty here; unloadWorldParallax clears it.
    if (world == 1)
      for (KPSprite* sprite : loader->spritesWithTag(BG_W01)) a.parallaxBGW01Table.push_back(sprite->handle());
    if (world == 4) {
      if (KPSprite* hole = loader->spriteWithUniqueName("blackhole")) a.blackhole = hole->handle();
      if (KPSprite* hole = loader->spriteWithUniqueName("blackhole2")) a.blackhole2 = hole->handle();
    }
    auto* menuBGGroup = platform::resolveAs<platform::Group>(a.menuBGGroup);
    if (menuBGGroup && layer) {
      // The grey rectangle covers the background until the world is entered.
      menuBGGroup->insert(*layer);
      if (platform::DisplayObject* background = platform::resolve(a.background)) menuBGGroup->insert(*background);
      // Comes after both inserts, so that the emitter ends up above the grey rectangle too.
      putEmitterOnTop(game, "E1", *menuBGGroup);
    }
  }
  if (game.engine && game.engine->audio && game.engine->files)
    a.parallaxMusic =
        game.engine->audio->loadSound(game.engine->files->resourcePath(worldMusicFileName(world)).string());
  performStepWithDelay(game, kStepDelayMs, worldParallaxReady);
}

// With preloadParallax set, start-up goes on and the background stays hidden. Otherwise the player
// has chosen this world and enters it now.
void worldParallaxReady(GameContext& game) {
  preloadWorldDocument(game, game.currentWorld);
  if (game.appState.preloadParallax) {
    performStepWithDelay(game, game.switches.startUpStepDelayMs(), preloadSharedSprites);
    return;
  }
  enterWorldFromMenu(game);
}

// The tweens are cancelled before the handles are cleared and the sprites released. parallaxLoaded
// is left alone; loadWorldParallax sets it to the new world right afterwards.
void unloadWorldParallax(GameContext& game, int world) {
  AppState& a = game.appState;
  cancelWorldAnimations(game);
  a.parallaxLight = {};
  if (world == 1) a.parallaxBGW01Table.clear();
  if (world == 4) {
    a.blackhole = {};
    a.blackhole2 = {};
  }
  a.tableParallaxesMainLayer.erase(world);
  a.myParallax.erase(world);
  if (auto it = a.tableParallaxLoader.find(world); it != a.tableParallaxLoader.end()) {
    if (it->second) it->second->release();
    a.tableParallaxLoader.erase(it);
  }
  if (game.engine && game.engine->audio) game.engine->audio->dispose(a.parallaxMusic);
  a.parallaxMusic = {};
}

// Keeps the level 0 document of one world at a time, with worldPreloadNumber 0 meaning none. The
// number is set before loading, so a document that fails to load isn't tried again for that world
// until the preload is removed.
void preloadWorldDocument(GameContext& game, int world) {
  AppState& a = game.appState;
  if (a.worldPreloadNumber == world) return;
  if (a.worldPreloadNumber != 0) removeWorldPreload(game, a.worldPreloadNumber);
  a.worldPreloadNumber = world;
  a.worldPreloadLoader = loadDocument(levelFileName(world, 0));
  if (!a.worldPreloadLoader->isLoaded()) return;
  a.worldPreloadLoader->instantiateSprites();
  a.worldPreloadLoader->removeBackgroundColor();
  hide(a.worldPreloadLoader->mainKPLayer());
}

// A call for a world other than the preloaded one does nothing, so it can't drop another world's
// document.
void removeWorldPreload(GameContext& game, int world) {
  AppState& a = game.appState;
  if (a.worldPreloadNumber != world) return;
  // Releasing the loader drops its layer with everything on it.
  if (a.worldPreloadLoader) a.worldPreloadLoader->release();
  a.worldPreloadLoader.reset();
  a.worldPreloadNumber = 0;
}

// Reached both after fresh loading and for a background kept from an earlier visit, so it brings
// back everything that hiding changed: visibility, alpha, scroll speed and pause.
void enterWorldFromMenu(GameContext& game) {
  AppState& app = game.appState;
  callScreen(game.screens.hideMenuChoosePrison, true);
  if (platform::DisplayObject* layer = objectOf(backgroundLayer(game, game.currentWorld))) {
    layer->setVisible(true);
    layer->setAlpha(1);
  }
  if (auto parallax = currentParallax(game)) {
    parallax->setSpeed(app.parallaxSpeed);
    parallax->setPaused(false);
  }
  if (platform::DisplayObject* grey = objectOf(app.background)) {
    grey->setVisible(true);
    grey->setAlpha(1);
    tweenObject(game, app.background, 2, {.alpha = 0},
                {.ease = platform::easing::outQuad, .onComplete = [&game] { menuBackgroundIsHidden(game); }});
  }
  // On a second visit the tweens of the first are only paused. They are cancelled here before new
  // ones take over their ids.
  cancelWorldAnimations(game);
  startWorldAnimations(game);
  switchToWorldMusic(game);
  // The level starts loading after 1.5 s, while the grey rectangle, which takes 2 s, is still
  // fading out.
  performWithDelay(game, 1500, [&game](const DelayedCallArgument&) { loadCurrentLevel(game); });
}

void menuBackgroundIsHidden(GameContext& game) {
  if (platform::DisplayObject* grey = objectOf(game.appState.background)) grey->setVisible(false);
}

void returnToMenuScene(GameContext& game, int world) {
  AppState& app = game.appState;
  // Kept for worldParallaxIsHidden, which runs a second later and needs to know which layer to
  // hide.
  app.tmpParallaxNo = world;
  if (platform::DisplayObject* grey = objectOf(app.background)) {
    grey->setVisible(true);
    tweenObject(game, app.background, 1, {.alpha = 1},
                {.ease = platform::easing::outQuad, .onComplete = [&game] { worldParallaxIsHidden(game); }});
  }
  switchToMenuMusic(game, world);
}

// Runs when the grey rectangle is opaque, so the stop can't be seen. The tweens are paused and the
// layer hidden, but nothing is released, which lets loadWorldParallax enter the same world again
// without loading.
void worldParallaxIsHidden(GameContext& game) {
  AppState& app = game.appState;
  for (platform::TweenId id : backgroundTweens(app)) pauseTween(game, id);
  if (auto parallax = currentParallax(game)) {
    parallax->setPaused(true);
    parallax->setSpeed(0);
  }
  if (platform::DisplayObject* layer = objectOf(backgroundLayer(game, app.tmpParallaxNo))) layer->setVisible(false);
}

// Freezes the scene where it stands: the layer stays visible and the scroll speed is kept, unlike
// in worldParallaxIsHidden.
void pauseParallaxScrolling(GameContext& game) {
  AppState& app = game.appState;
  if (auto parallax = currentParallax(game)) parallax->setPaused(true);
  if (KappelLoader* loader = backgroundLoader(game)) loader->setPaused(true);
  for (platform::TweenId id : backgroundTweens(app)) pauseTween(game, id);
}

// Undoes pauseParallaxScrolling for the node, the loader and the tweens. It doesn't set the speed,
// so it can't restart a scene stopped by worldParallaxIsHidden; that takes enterWorldFromMenu.
void unPauseParallaxScrolling(GameContext& game) {
  AppState& app = game.appState;
  if (auto parallax = currentParallax(game)) parallax->setPaused(false);
  if (KappelLoader* loader = backgroundLoader(game)) loader->setPaused(false);
  for (platform::TweenId id : backgroundTweens(app)) resumeTween(game, id);
}
