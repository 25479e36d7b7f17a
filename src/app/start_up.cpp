/*
 * Carries the game from load time to the main menu in a chain of steps, each doing one share of
 * the loading before passing control on. Most steps queue their successor through
 * performStepWithDelay, while step D relies on the screen callback it invokes. Results travel in
 * the game context, not in arguments, so the order of the steps matters. Where the engine or one
 * of its parts is absent, the work that needs it is skipped and the timed steps still queue the
 * next one.
 */
#include "app/start_up.h"

#include <nlohmann/json.hpp>

#include <string>

#include "app/alerts.h"
#include "app/delayed_call.h"
#include "app/game_context.h"
#include "app/localization_game.h"
#include "app/particle_presets.h"
#include "app/shared_sprites.h"
#include "app/stored_progress.h"
#include "platform/audio/audio.h"
#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/files/files.h"
#include "platform/host/engine.h"
#include "platform/input/input.h"
#include "platform/particles/particles.h"
#include "platform/runtime/console.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr double kBarWidth = 178, kBarHeight = 69;
constexpr const char* kThunderSounds[] = {"SND_single_lightning_bolt_new.mp3",
                                          "SND_single_thunder_clap_with_rumble_1_new.mp3",
                                          "SND_single_thunder_clap_with_rumble_2_new.mp3"};

// Must stay in bar order: bar n is entry n - 1, and showLoadingBar treats the entry before it as
// the bar to hide.
platform::ObjectHandle AppState::*const kLoadingBars[] = {&AppState::loadingScreen1, &AppState::loadingScreen2,
                                                          &AppState::loadingScreen3, &AppState::loadingScreen4};

// Bar n (1 … 4), centred on the screen, on top of everything made so far.
void createLoadingBar(GameContext& game, int n, bool visible) {
  // Without a stage the handle stays empty, which the later steps tolerate because they resolve it
  // before use. The index is not checked, so n has to be 1 to 4.
  if (!game.engine || !game.engine->stage) return;
  const std::string file = "images/loadingscreen/Loading_bar_" + std::to_string(n) + ".png";
  platform::DisplayObject& bar = game.engine->stage->insert(platform::Image::fromFile(file, kBarWidth, kBarHeight));
  bar.setPosition(160, 240);
  bar.setVisible(visible);
  game.appState.*kLoadingBars[n - 1] = bar.handle();
}

// Shows bar n and hides the one before it.
void showLoadingBar(GameContext& game, int n) {
  // Accepts n from 2 to 4, since bar 1 has no predecessor and n - 2 would fall before the array;
  // step A therefore creates bar 1 already visible. For n = 2, entry 1 is shown and entry 0
  // hidden.
  if (platform::DisplayObject* bar = platform::resolve(game.appState.*kLoadingBars[n - 1])) bar->setVisible(true);
  if (platform::DisplayObject* bar = platform::resolve(game.appState.*kLoadingBars[n - 2])) bar->setVisible(false);
}

// Gives an empty handle when there is no audio or file access, so callers can store the result
// without checking.
platform::SoundHandle loadSound(GameContext& game, const std::string& file) {
  if (!game.engine || !game.engine->audio || !game.engine->files) return {};
  return game.engine->audio->loadSound(game.engine->files->resourcePath(file).string());
}

bool onApplicationEvent(GameContext& game, const platform::SystemEvent& event) {
  switch (event.type) {
    case platform::SystemEventType::applicationSuspend:
      platform::console("AUDIO STOP - ALL CHANNELS");
      // Pausing applies to a running game alone; in the menus or when already paused, the pause
      // screen is not called again.
      if (game.appState.gameIsPlayed && !game.appState.gamePaused) callScreen(game.screens.pauseGame);
      break;
    case platform::SystemEventType::applicationResume:
    case platform::SystemEventType::applicationStart:
      myResizeViewport(game.device);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

// Expects game.engine to be set already, as startGame does; otherwise the bar, the alert theme and
// the event listener are left out. The listener captures game by reference, so the context must
// outlive the connection.
void startUpStepA(GameContext& game) {
  createLoadingBar(game, 1, true);
  chooseLanguageAtStartUp(game, game.device.language);
  if (game.engine && game.engine->stage && game.engine->files)
    setUpAlertTheme(game, *game.engine->stage, *game.engine->files, game.fonts.fontMostraNuovaName,
                    isTabletDevice(game.switches, game.device), game.engine->viewport);
  // The window is portrait; turning it upside down is the desktop's business.
  if (game.engine && game.engine->input)
    game.appState.applicationEventListener = game.engine->input->systemEvents().connect(
        [&game](const platform::SystemEvent& event) { return onApplicationEvent(game, event); });
  performStepWithDelay(game, 200, startUpStepB);
}

void startUpStepB(GameContext& game) {
  // The remaining bars are made together and hidden, so later steps merely switch visibility
  // instead of loading an image.
  for (int n = 2; n <= 4; ++n) createLoadingBar(game, n, false);
  showLoadingBar(game, 2);
  // Debug seeding precedes the read, so that loadStoredProgress runs with the seeded progress in
  // place.
  if (game.switches.IS_DEBUG_VERSION) seedDebugProgress(game);
  loadStoredProgress(game);
  performStepWithDelay(game, 100, startUpStepC);
}

void startUpStepC(GameContext& game) {
  AppState& a = game.appState;
  a.buttonAnimationIsOver = true;
  a.sndLighning1 = loadSound(game, kThunderSounds[0]);
  a.sndLighning2 = loadSound(game, kThunderSounds[1]);
  a.sndLighning3 = loadSound(game, kThunderSounds[2]);
  a.musicMenu = loadSound(game, "Menu.mp3");
  // The flag goes up while the track is merely loaded; the call that starts background audio is
  // queued in step G.
  a.menuMusicIsPlaying = true;
  callScreen(game.screens.preloadWorldDocument, storedLastWorldPlayed(game));
  // Zero stands for no recorded first start, so a value that is already there is kept. The clock
  // comes from the runtime, and without one the field stays zero and nothing is saved.
  if (a.timeOfFirstStart == 0 && game.runtime) {
    a.timeOfFirstStart = static_cast<double>(game.runtime->systemTimeSeconds());
    game.settings.saveSetting("timeOfFirstStart", a.timeOfFirstStart);
  }
  performStepWithDelay(game, 200, startUpStepD);
}

void startUpStepD(GameContext& game) {
  // The world and the preloadParallax flag are set before loadWorldParallax is called, because
  // that callback receives no arguments. This step queues no successor itself, so the chain goes
  // on only if the background's set-up reaches preloadSharedSprites.
  game.currentWorld = storedLastWorldPlayed(game);
  showLoadingBar(game, 3);
  game.appState.preloadParallax = true;
  // The background's set-up chain ends in preloadSharedSprites.
  callScreen(game.screens.loadWorldParallax);
}

void preloadSharedSprites(GameContext& game) {
  if (game.engine && game.engine->stage) {
    // They wait in a hidden group until the interface and the levels take them into theirs.
    auto& holder = game.engine->stage->add<platform::Group>();
    holder.setVisible(false);
    // The sprites come before createGameUI because the interface takes the stillo buttons and
    // gears out of this holder. The holder's own visibility hides its children, including the up
    // buttons, which are created visible.
    createSharedSprites(game, holder);
  }
  callScreen(game.screens.createGameUI);
  showLoadingBar(game, 4);
  performStepWithDelay(game, game.switches.startUpStepDelayMs(), startUpStepF);
}

void startUpStepF(GameContext& game) {
  callScreen(game.screens.createMenus);
  callScreen(game.screens.updateMenuTexts);
  for (auto bar : kLoadingBars) {
    // A bar may never have been made, so its handle is resolved first. The handle is cleared
    // either way, leaving no reference to a removed image.
    if (platform::DisplayObject* image = platform::resolve(game.appState.*bar)) image->removeSelf();
    game.appState.*bar = {};
  }
  performStepWithDelay(game, game.switches.startUpStepDelayMs(), startUpStepG);
}

void startUpStepG(GameContext& game) {
  callScreen(game.screens.showMenuMain, true);
  // The "E1" emitter has to exist by now; startGame creates the presets before step A runs.
  if (platform::Particles* particles = gameParticles(game)) {
    particles->start("E1");
    particles->setAutoUpdate(true);
  }
  if (game.engine && game.engine->audio) game.engine->audio->reserveChannels(kReservedAudioChannels);
  // The setting is tested when this step runs, not when the delayed call fires 100 ms later.
  if (game.appState.sfxOn)
    performWithDelay(game, 100, [&game](const DelayedCallArgument&) {
      callScreen(game.screens.startDelayedBackgroundAudiolistener);
    });
  // False just for "IOS" on a real device; "IOS" in the simulator and other target platforms get
  // the key listener.
  const bool backKeyHandled = !(game.switches.targetPlatform == "IOS" && !game.device.isSimulator);
  if (backKeyHandled && game.engine && game.engine->input)
    game.appState.keyListener = game.engine->input->keys().connect([&game](const platform::KeyEvent& event) {
      // The handler is looked up at each key event, so it may be assigned or replaced after the
      // listener is connected; with none set, the result is false.
      return game.screens.onKeyEvent ? game.screens.onKeyEvent(event) : false;
    });
}
