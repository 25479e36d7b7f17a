/*
 * Checks the start of the game against the frame numbers at which its steps must take effect, then
 * what a first start, a later start and a silent start leave behind, and how the game reacts to
 * being suspended. The tests share the StartedGame fixture: settings are written first, start
 * takes a function that changes the game before it starts, and frames are then run up to a given
 * number. stepMarks holds the expected schedule, with a condition for each step that is tested
 * just before and at its frame.
 */
#include <functional>
#include <vector>

#include "app/settings_store.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/runtime/console.h"
#include "platform/runtime/runtime.h"
#include "started_game.h"

namespace {

// A removed object counts as not shown, so a loading bar may be hidden or gone.
bool shown(platform::ObjectHandle handle) {
  const platform::DisplayObject* object = platform::resolve(handle);
  return object && object->isVisible();
}

// What each step leaves behind, and the first frame at whose end it must hold (and not before).
struct StepMark {
  // Names the step in failure messages.
  const char* what;
  std::uint64_t frame;
  std::function<bool(const GameContext&)> holds;
};

// The later steps are spaced by heavyFrames. With 12 they fall at 66, 78 and 90, the music at 96
// and the main menu at 150; with 30 they fall at 84, 114, 144, 150 and 204. The marks must stay in
// rising order, as the test runs forward through them.
std::vector<StepMark> stepMarks(std::uint64_t heavyFrames) {
  const std::uint64_t e = 54 + heavyFrames, f = e + heavyFrames, g = f + heavyFrames;
  return {
      {"B: bar 2, stored progress", 12,
       [](const GameContext& c) { return shown(c.appState.loadingScreen2) && !shown(c.appState.loadingScreen1); }},
      {"C: sounds, first start time", 18,
       [](const GameContext& c) { return c.appState.buttonAnimationIsOver && c.appState.timeOfFirstStart > 0; }},
      {"D: bar 3, last world's background", 30,
       [](const GameContext& c) { return c.appState.preloadParallax && shown(c.appState.loadingScreen3); }},
      {"E: shared sprites, bar 4", e,
       [](const GameContext& c) {
         // Both parts are needed, so the mark holds once the sprites exist and the bar has moved
         // on.
         return platform::resolve(c.gameState.myExplodingEye) && shown(c.appState.loadingScreen4);
       }},
      {"F: menus, bars gone", f,
       [](const GameContext& c) {
         return platform::resolve(c.appState.menuMainMainLayer) && !platform::resolve(c.appState.loadingScreen4);
       }},
      {"G: main menu turning in", g, [](const GameContext& c) { return shown(c.appState.menuMainMainLayer); }},
      {"menu music 100 ms after G", g + 6, [](const GameContext& c) { return c.engine->audio->isPlaying(1); }},
      {"main menu shown", g + 60,
       [](const GameContext& c) { return c.appState.userIsViewing == std::string("MENU_MAIN"); }},
  };
}

using StartUp = StartedGame;

TEST_F(StartUp, EveryStepRunsInItsOwnFrameAfterItsDelayOnEachPlatformFamily) {
  struct Family {
    const char* targetPlatform;
    std::uint64_t heavyFrames;  // the wait between the heavy steps
  };
  for (const Family family : {Family{"ANDROID", 12}, Family{"IOS", 12}, Family{"FIRE", 30}}) {
    SCOPED_TRACE(family.targetPlatform);
    start([&](GameContext& game) {
      game.switches.targetPlatform = family.targetPlatform;
      game.device.isSimulator = true;  // the back key is listened to on every family
    });
    EXPECT_TRUE(shown(game_->appState.loadingScreen1)) << "step A runs at load time";
    // runUntil stops with the marked frame still to come, so the condition must be false there and
    // true after one more frame. A step that is early fails the first check and a late one the
    // second.
    for (const StepMark& mark : stepMarks(family.heavyFrames)) {
      runUntil(mark.frame);
      EXPECT_FALSE(mark.holds(*game_)) << mark.what << " before frame " << mark.frame;
      run(1);
      EXPECT_TRUE(mark.holds(*game_)) << mark.what << " at frame " << mark.frame;
    }
    EXPECT_EQ(game_->engine->audio->reservedChannels(), 5);
    EXPECT_EQ(game_->engine->audio->fileOn(1), std::string(STILLO_ASSETS_DIR) + "/Menu.mp3");
  }
  // The shared constant is for the families with 12 heavy frames: 54 + 3 * 12 + 60 = 150.
  EXPECT_EQ(kMainMenuShownFrame, stepMarks(12).back().frame);
}

TEST_F(StartUp, FirstStartTakesTheDeviceLanguageAndWritesTheFirstStartTimeOnce) {
  start([](GameContext& game) { game.device.language = "pt"; });
  runUntil(kMainMenuShownFrame + 1);
  EXPECT_EQ(game_->gameState.startLocale, "pt-BR");
  EXPECT_EQ(game_->localizer.getCurrentLanguageName(), "language_pt-BR");
  EXPECT_EQ(game_->currentWorld, 1);
  EXPECT_TRUE(game_->appState.sfxOn);
  for (const World& world : game_->worlds) EXPECT_EQ(world.highestLevel, 1);
  const double firstStart = game_->appState.timeOfFirstStart;
  // Step C runs at frame 18 and the check after frame 150, about 2.2 s later, so 3 s of slack is
  // enough.
  EXPECT_GT(firstStart, static_cast<double>(host_->runtime().systemTimeSeconds()) - 3) << "written at step C";
  // Reads the file through a new store, so the value must have reached the disk and not just the
  // running game.
  EXPECT_EQ(SettingsStore(documents_ / "settings.json").loadNumber("timeOfFirstStart"), firstStart);
  EXPECT_EQ(SettingsStore(documents_ / "settings.json").loadText("language"), "not set") << "the choice is not stored";

  // A later start, a day on, with stored progress: the first start time stays as it was.
  writeSettings(R"({"timeOfFirstStart": )" + std::to_string(static_cast<long long>(firstStart)) +
                R"(, "lastWorldPlayed": 3, "world02HighestLevel": 7, "language": "ja"})");
  // The device language is still "pt", which shows that the stored "ja" goes first.
  start([](GameContext& game) { game.device.language = "pt"; });
  // Moves the clock 86400 s, one day, ahead before any frame runs. A first start time written
  // again at step C would then differ clearly from the stored one.
  host_->runtime().setVirtualSystemTimeAtStart(static_cast<std::int64_t>(firstStart) + 86400);
  runUntil(kMainMenuShownFrame + 1);
  EXPECT_EQ(game_->appState.timeOfFirstStart, firstStart);
  EXPECT_EQ(SettingsStore(documents_ / "settings.json").loadNumber("timeOfFirstStart"), firstStart);
  EXPECT_EQ(game_->gameState.startLocale, "ja");
  EXPECT_EQ(game_->currentWorld, 3);
  EXPECT_EQ(game_->appState.parallaxLoaded, 3);
  EXPECT_EQ(game_->appState.worldPreloadNumber, 3);
  EXPECT_EQ(game_->world(2).highestLevel, 7);
}

TEST_F(StartUp, SoundStoredOffStartsTheSameWithoutMusic) {
  writeSettings(R"({"soundOff": true})");
  // Captures from before the start, so a sound played during loading would be seen as well.
  platform::ConsoleCapture console;
  start();
  // Runs a second beyond the main menu, well past the frame where the music would have begun.
  runUntil(kMainMenuShownFrame + 60);
  EXPECT_EQ(viewing(), "MENU_MAIN");
  EXPECT_FALSE(game_->appState.sfxOn);
  // Channels count from 1, so the last one is included.
  for (int channel = 1; channel <= platform::Audio::kChannelCount; ++channel)
    EXPECT_TRUE(game_->engine->audio->isFree(channel)) << channel;
  EXPECT_FALSE(console.contains("AUDIO PLAY"));
}

TEST_F(StartUp, SuspendingPausesOnlyALevelThatIsPlayedAndRunning) {
  struct Case {
    bool gameIsPlayed, gamePaused, pauses;
  };
  start();
  int pauses = 0;
  // Replaces the pause screen with a counter, so that the flags set by hand are enough and no
  // level has to be loaded.
  game_->screens.pauseGame = [&] { ++pauses; };
  for (const Case c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
    game_->appState.gameIsPlayed = c.gameIsPlayed;
    game_->appState.gamePaused = c.gamePaused;
    // A new capture for each case, so the list holds the lines of this suspend alone. The audio
    // stops in all three cases, whether or not a level is paused.
    platform::ConsoleCapture console;
    pauses = 0;
    host_->input().system(platform::SystemEventType::applicationSuspend);
    EXPECT_EQ(console.lines(), std::vector<std::string>{"AUDIO STOP - ALL CHANNELS"});
    EXPECT_EQ(pauses, c.pauses ? 1 : 0) << c.gameIsPlayed << c.gamePaused;
    // Resumes before the next case, so that each suspend reaches a game that is running.
    host_->input().system(platform::SystemEventType::applicationResume);
  }
}

}  // namespace
