#include "game/world_backgrounds.h"

#include <cstdio>

#include "app/delayed_call.h"
#include "app/game_context.h"
#include "app/particle_presets.h"
#include "app/start_up.h"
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

void hide(platform::DisplayObject* object) {
  if (!object) return;
  object->setVisible(false);
  object->setAlpha(0);
}

}  // namespace

std::string levelFileName(int world, int level) {
  return "Stillo_Lvl_W" + twoDigits(world) + "_0" + twoDigits(level) + ".pkps";
}
std::string worldBackgroundFileName(int world) { return "ParallaxWorld" + twoDigits(world) + ".pkps"; }
std::string worldMusicFileName(int world) { return "World" + std::to_string(world) + ".mp3"; }

void loadWorldParallax(GameContext& game) {
  AppState& a = game.appState;
  if (a.parallaxLoaded == game.currentWorld) {
    // Already there: the level hand-off enters the world at once (enterWorldFromMenu).
    return;
  }
  if (a.parallaxLoaded) unloadWorldParallax(game, *a.parallaxLoaded);
  a.parallaxLoaded = game.currentWorld;
  a.tableParallaxLoader[game.currentWorld] = loadDocument(worldBackgroundFileName(game.currentWorld));
  performStepWithDelay(game, kStepDelayMs, setUpWorldParallax);
}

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
    }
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
      putEmitterOnTop(game, "E1", *menuBGGroup);
    }
  }
  if (game.engine && game.engine->audio && game.engine->files)
    a.parallaxMusic =
        game.engine->audio->loadSound(game.engine->files->resourcePath(worldMusicFileName(world)).string());
  performStepWithDelay(game, kStepDelayMs, worldParallaxReady);
}

void worldParallaxReady(GameContext& game) {
  preloadWorldDocument(game, game.currentWorld);
  if (game.appState.preloadParallax) {
    performStepWithDelay(game, game.switches.startUpStepDelayMs(), preloadSharedSprites);
    return;
  }
  // Entering the world from the prison choice continues here (enterWorldFromMenu).
}

void unloadWorldParallax(GameContext& game, int world) {
  AppState& a = game.appState;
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

void preloadWorldDocument(GameContext& game, int world) {
  AppState& a = game.appState;
  if (a.worldPreloadNumber == world) return;
  if (a.worldPreloadNumber != 0) removeWorldPreload(game, a.worldPreloadNumber);
  a.worldPreloadNumber = world;
  a.worldPreloadLoader = loadDocument(levelFileName(world, 0));
  if (!a.worldPreloadLoader->isLoaded()) return;
  a.worldPreloadLoader->instantiateSprites();
  a.worldPreloadLoader->removeBackgroundColor();
  hide(a.worldPreloadLoader->mainKPLayer);
}

void removeWorldPreload(GameContext& game, int world) {
  AppState& a = game.appState;
  if (a.worldPreloadNumber != world) return;
  // Releasing the loader drops its layer with everything on it.
  if (a.worldPreloadLoader) a.worldPreloadLoader->release();
  a.worldPreloadLoader.reset();
  a.worldPreloadNumber = 0;
}
