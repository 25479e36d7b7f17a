#include "app/start_game.h"

#include "app/device.h"
#include "app/game_context.h"
#include "app/particle_presets.h"
#include "app/start_up.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/files/files.h"
#include "platform/host/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/runtime/runtime.h"

namespace {

// A 16 × 16 rectangle scaled to cover the whole 320 × 480 content area.
platform::Rect& addScreenCover(platform::Group& parent, platform::Color color) {
  auto& cover = parent.add<platform::Rect>(16, 16);
  cover.setPosition(160, 240);
  cover.setScale(20, 30);
  cover.setFillColor(color);
  return cover;
}

}  // namespace

void loadGameRecords(GameContext& game, platform::Runtime& runtime, const platform::Files& files) {
  myResizeViewport(game.device);
  game.localizer.initiate(files.resourceFolder());
  game.appState = AppState{};
  game.worlds = {};
  game.currentWorld = 1;
  game.gameState = GameState{};
  game.gameState.useSnapshotFilters = snapshotFiltersUsable(game.switches, game.device);
  game.levelObjects = LevelObjects{};
  game.timerStash.clear();
  game.transitionStash.clear();
  game.gtStash.clear();
  game.runtime = &runtime;
  game.settings = SettingsStore(files.documentPath(SettingsStore::kFileName));
}

void startGame(GameContext& game, platform::Engine& engine) {
  // On the desktop the screen never dims while a window is in front, there is no status
  // bar, and touches come with several fingers already.
  if (engine.physics) {
    engine.physics->start();
    engine.physics->pause();
  }
  // The level loaders read and build through the same engine the game runs on.
  game.loaderEngine.reset();
  game.loaderEngine = std::make_unique<KPEngineScope>(engine);
  loadGameRecords(game, *engine.runtime, *engine.files);
  game.engine = &engine;
  game.settings.saveBetweenFrames(true);
  game.settingsWriter = engine.runtime->betweenFrames.connect([&game](const platform::FrameEvent&) {
    game.settings.writePending();
    return false;
  });
  if (engine.input) {
    game.cursorDuringPlay = engine.runtime->enterFrame.connect([&game](const platform::FrameEvent& e) {
      const bool playing = game.appState.gameIsPlayed && !game.appState.gamePaused;
      game.engine->input->setCursorHidesWhenIdle(playing, e.time);
      return false;
    });
  }
  if (engine.stage) {
    auto& menuBGGroup = engine.stage->add<platform::Group>();
    game.appState.menuBGGroup = menuBGGroup.handle();
    constexpr float kGrey = 208.0f / 255.0f;
    game.appState.background = addScreenCover(menuBGGroup, {kGrey, kGrey, kGrey, 1}).handle();
    auto& blackBG = addScreenCover(*engine.stage, {0, 0, 0, 1});
    blackBG.setAlpha(0);
    game.appState.blackBG = blackBG.handle();
  }
  createParticlePresets(game);  // the smoke "E1" goes into menuBGGroup
  startUpStepA(game);
}

void stopGame(GameContext& game) {
  game.settingsWriter.disconnect();
  game.cursorDuringPlay.disconnect();
  game.settings.writePending();
  game.settings.saveBetweenFrames(false);
  // The records hold the loaders; they go while the engine they built on is still bound.
  game.levelObjects = LevelObjects{};
  game.gameState = GameState{};
  game.appState = AppState{};
  game.loaderEngine.reset();
  game.engine = nullptr;
}
