// One attempt at a prison through the game's own hand-off, on the shipped documents and on
// variants of them written for the case at hand.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "app/alerts.h"
#include "app/particle_presets.h"
#include "game/characters.h"
#include "game/game_access.h"
#include "game/game_ui.h"
#include "game/level_end.h"
#include "game/level_setup.h"
#include "game/rotation.h"
#include "gameplay_scene.h"
#include "loader/kappel_loader.h"
#include "platform/audio/audio.h"
#include "platform/liquid/fluid.h"
#include "platform/particles/particles.h"
#include "platform/physics/physics.h"
#include "platform/runtime/runtime.h"
#include "platform/text/text.h"

namespace {

// Takes prisons through loading, slide-in, tip, play, pause, replay and unloading, and checks
// display objects, physics bodies and game state on the way. Tests of the controls send touches
// through the host at screen positions; others call the game's functions directly to reach a state
// that would be hard to steer to. Most wait with playAwake, since the characters are held at first
// and ignore much of what happens to them. The last two tests look at setup itself: what a level
// leaves behind when unloaded, and how liquid markers are treated. This string must match the
// shipped document to the tab, or the edit finds nothing.
const std::string kHeroPresses = "<key>KPParamNoOfStillos</key>\n\t\t\t\t\t\t\t\t\t<real>2</real>";

// World 1's first prison with another allowance of hero presses and more record keys.
std::string firstPrisonWith(int presses, const std::string& moreKeys = "") {
  // The extra keys land right behind the allowance, in the same dictionary. A key given here must
  // not already be present there, or the document would hold it twice.
  return editedLevel("Stillo_Lvl_W01_001.pkps", {{kHeroPresses, "<key>KPParamNoOfStillos</key>\n<real>" +
                                                                    std::to_string(presses) + "</real>\n" + moreKeys}});
}

// Null when the object is gone. The tests dereference it directly, so it is for objects that must
// exist at that moment.
platform::DisplayObject* object(platform::ObjectHandle h) { return platform::resolve(h); }

// Where the hero's button rests once it has slid in; a tap sent before that can miss it.
constexpr double kHeroButtonX = 54, kHeroButtonY = 424;

// A set startTimerNow means that no tip is up, and then there is no alert to close.
void closeTipIfShown(GameplayScene& scene) {
  if (!scene.game.appState.startTimerNow) closeNewestAlert(scene.game);
}

// Play has started, any tip is closed, and the characters' start hold is over.
bool playAwake(GameplayScene& scene, int world, int level) {
  // Answers false at whichever step fails, so callers wrap it in ASSERT_TRUE and stop before
  // touching a level that is not ready.
  if (!scene.play(world, level)) return false;
  closeTipIfShown(scene);
  // Waits for the hero only. A test that uses the brother has to wait for him as well.
  return scene.runUntil([&] { return characterIsAwake(scene.game, Who::hero); });
}

// Reads myBlob without a check, so a level with a hero must be loaded.
KPSprite* hero(GameContext& game) { return spriteOf(game.levelObjects.myBlob->sprite); }

TEST(LevelPlay, FirstPrisonSlidesInWithItsTipThenTurnsWithTheFingerAndTheHeroFalls) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(scene.play(1, 1));
  EXPECT_EQ(game.appState.loadedLevelName, "Stillo_Lvl_W01_001.pkps");
  EXPECT_EQ(game.appState.userIsViewing, "GAME_SCREEN");
  EXPECT_FALSE(game.appState.startTimerNow) << "tip 1 is on screen";
  ASSERT_EQ(game.appState.userIsViewingAlert.size(), 1u);
  // 160 is the resting place of the level layer; setup puts it at 520 and invisible, and the
  // slide-in brings it here.
  EXPECT_EQ(object(game.levelObjects.levelMainLayer)->x(), 160);
  EXPECT_EQ(object(game.levelObjects.levelMainLayer)->alpha(), 1);
  // A listener id of 0 means that none is registered.
  EXPECT_EQ(game.gameState.rotationTouchListener, 0u) << "no turning while the tip is shown";

  closeNewestAlert(game);
  EXPECT_TRUE(game.appState.startTimerNow);
  ASSERT_TRUE(scene.runUntil([&] { return characterIsAwake(game, Who::hero); }));
  // Taken only now, because the hero cannot fall before his start hold is over.
  const double startY = hero(game)->y();
  // A quarter turn clockwise around the centre, in small steps.
  scene.touch(platform::TouchPhase::began, 260, 192);
  // Thirty steps of 3 degrees make 90. Each stays below the limit of 6 degrees for one move, so
  // the level can keep up with the finger. The path is a circle of radius 100 around (160, 192),
  // and y grows downwards, so a rising angle runs clockwise.
  for (int i = 1; i <= 30; ++i) {
    const double a = i * 3 * M_PI / 180;
    scene.touch(platform::TouchPhase::moved, 160 + 100 * std::cos(a), 192 + 100 * std::sin(a));
    scene.runFrames(1);
  }
  scene.touch(platform::TouchPhase::ended, 160, 292);
  EXPECT_NEAR(levelAngle(game), 90, 2);
  const platform::Vec2 g = physicsOf(game)->gravity();
  EXPECT_NEAR(g.x, 10, 0.1);
  // Looser than the check on x because of the 2 degrees allowed above: at 88 degrees y would still
  // have 10 * sin(2°), about 0.35, while x would lose less than 0.01.
  EXPECT_NEAR(g.y, 0, 0.5);
  EXPECT_NE(hero(game)->y(), startY);
  EXPECT_FALSE(game.gameState.heroIsDead);
}

TEST(LevelPlay, ATouchStartingInTheDeadZoneTurnsFromThePointRememberedLast) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(playAwake(scene, 1, 1));
  // This touch does not move; it only leaves a remembered point 100 to the right of the centre.
  scene.touch(platform::TouchPhase::began, 260, 192);
  scene.runFrames(1);
  scene.touch(platform::TouchPhase::ended, 260, 192);
  scene.runFrames(1);
  // Measured after the first touch, so that the checks below see only what the second touch does.
  const double before = levelAngle(game);
  scene.touch(platform::TouchPhase::began, 160, 192);  // the dead zone takes it
  scene.runFrames(1);
  EXPECT_EQ(levelAngle(game), before);
  // A quarter turn away from the remembered point in one move: limited to 6 degrees.
  scene.touch(platform::TouchPhase::moved, 160, 292);
  scene.runFrames(1);
  EXPECT_DOUBLE_EQ(levelAngle(game), before + 6);
}

TEST(LevelPlay, AutoRotationTurnsTheCellAndItsGear) {
  GameplayScene scene(
      {{"Stillo_Lvl_W01_006.pkps", firstPrisonWith(2, "<key>KPAutoRotation</key>\n<real>0.5</real>\n")}});
  GameContext& game = scene.game;
  ASSERT_TRUE(playAwake(scene, 1, 6));
  // The cell may already have turned while the hero was held, so the turn is measured from here
  // and not from 0.
  const double theta = levelAngle(game);
  scene.touch(platform::TouchPhase::began, 260, 192);
  scene.touch(platform::TouchPhase::moved, 160, 292);  // ignored
  scene.runFrames(60);
  // 60 frames at 0.5 degrees each give 30. The two touches above, a quarter turn apart, would show
  // up in this sum if the finger still counted.
  EXPECT_NEAR(levelAngle(game), theta + 30, 1e-9);
  // The gear runs against the cell at twice its angle: at 30 degrees it stands at -60.
  EXPECT_NEAR(object(game.gameState.myRotatingGear[0])->rotation(), (theta + 30) * -2, 1e-9);
  EXPECT_TRUE(object(game.gameState.myRotatingGear[0])->isVisible());
}

TEST(LevelPlay, OnePressLeftHoldsAndReleasesThenTheButtonGoes) {
  GameplayScene scene(
      {{"Stillo_Lvl_W01_006.pkps", firstPrisonWith(1)}, {"Stillo_Lvl_W01_007.pkps", firstPrisonWith(0)}});
  GameContext& game = scene.game;
  ASSERT_TRUE(playAwake(scene, 1, 6));
  scene.runFrames(60);  // the button has slid in
  scene.tap(kHeroButtonX, kHeroButtonY);
  EXPECT_TRUE(game.gameState.stilloButtonDown);
  // The press is paid for when the hold begins, so the allowance goes from 1 to 0 here and the
  // release below costs nothing.
  EXPECT_EQ(game.appState.noOfStillosForLevel, 0);
  EXPECT_EQ(platform::resolveAs<platform::Text>(game.gameState.myAnimatedStilloButtonButtonText)->text(), "0");
  // Holding works by switching off gravity for this one body; the world's gravity stays as it is.
  EXPECT_EQ(physicsOf(game)->gravityScale(hero(game)->body()), 0);
  // A third of a second for the remaining speed to die away.
  scene.runFrames(20);
  const platform::Vec2 v = physicsOf(game)->linearVelocity(hero(game)->body());
  EXPECT_NEAR(v.x, 0, 1e-3);
  EXPECT_NEAR(v.y, 0, 1e-3);

  scene.tap(kHeroButtonX, kHeroButtonY);
  EXPECT_FALSE(game.gameState.stilloButtonDown);
  EXPECT_EQ(physicsOf(game)->gravityScale(hero(game)->body()), 1);
  scene.runFrames(60);
  // The same y as in a level that grants no presses at all: the place where the button group is
  // out of the way.
  EXPECT_EQ(object(game.gameState.gameUIGroup)->y(), 160) << "the button slid out";
  // Called directly because there is no button left to tap. With nothing left to spend the press
  // must change nothing, and the count must not drop below 0.
  stilloButtonPressed(game, Who::hero);
  EXPECT_FALSE(game.gameState.stilloButtonDown);
  EXPECT_EQ(game.appState.noOfStillosForLevel, 0);
}

TEST(LevelPlay, ALevelWithoutHeroPressesShowsNoHeroButton) {
  GameplayScene scene({{"Stillo_Lvl_W01_007.pkps", firstPrisonWith(0)}});
  GameContext& game = scene.game;
  // This prison is written with an allowance of 0, so the button group should not appear even for
  // a moment of play.
  ASSERT_TRUE(playAwake(scene, 1, 7));
  EXPECT_FALSE(object(game.gameState.gameUIGroup)->isVisible());
  EXPECT_EQ(object(game.gameState.gameUIGroup)->y(), 160);
  stilloButtonPressed(game, Who::hero);
  EXPECT_FALSE(game.gameState.stilloButtonDown);
}

TEST(LevelPlay, OnlyWorldOnePinsAHeldCharacterWithAJoint) {
  for (auto [world, pinned] : {std::pair{1, true}, std::pair{2, false}}) {
    // A fresh scene for each world, so that nothing from world 1 is left when world 2 is tried.
    GameplayScene scene;
    GameContext& game = scene.game;
    ASSERT_TRUE(playAwake(scene, world, 1));
    stilloButtonPressed(game, Who::hero);
    ASSERT_TRUE(game.gameState.stilloButtonDown);
    // In both worlds the press takes hold; the worlds differ only in whether a joint does part of
    // the work.
    EXPECT_EQ(physicsOf(game)->jointExists(game.gameState.heroTouchJoint), pinned) << "world " << world;
    stilloButtonPressed(game, Who::hero);
    // After the release neither world may have a joint, or the hero would stay pinned.
    EXPECT_FALSE(physicsOf(game)->jointExists(game.gameState.heroTouchJoint));
  }
}

TEST(LevelPlay, ADeathDuringTheStartHoldKillsNobody) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(scene.play(1, 1));
  closeTipIfShown(scene);
  // Makes sure that the hold is still on. If it had ended already, the collision below would kill
  // the hero and test something else.
  ASSERT_FALSE(characterIsAwake(game, Who::hero));
  heroHostileCollision(game);
  EXPECT_FALSE(game.gameState.heroIsDead);
  EXPECT_TRUE(game.appState.gameIsPlayed);
  ASSERT_TRUE(scene.runUntil([&] { return characterIsAwake(game, Who::hero); }));
  // The same call as before, now with the hold over, so the hold alone makes the difference.
  heroHostileCollision(game);
  EXPECT_TRUE(game.gameState.heroIsDead);
  EXPECT_FALSE(game.appState.gameIsPlayed);
  EXPECT_FALSE(hero(game)->isVisible());
  // The dead hero's body stays in the world, but as a sensor it no longer pushes or stops other
  // bodies.
  EXPECT_TRUE(physicsOf(game)->isSensor(hero(game)->body()));
}

TEST(LevelPlay, TheChargedPairsCountDownDoesNotRestart) {
  GameplayScene scene;
  GameContext& game = scene.game;
  // This prison has both characters; the brother may wake later than the hero and is waited for
  // separately.
  ASSERT_TRUE(playAwake(scene, 4, 1));
  ASSERT_TRUE(scene.runUntil([&] { return characterIsAwake(game, Who::brother); }));
  // The hero is charged before the two touch, and the contact then starts the count at 1.
  showChargedLines(game, Who::hero);
  heroBrotherCollision(game, platform::ContactPhase::began);
  EXPECT_EQ(game.gameState.chargedBrothersWillExplode, 1);
  EXPECT_TRUE(object(game.gameState.myChargedBrother)->isVisible());
  scene.runFrames(5);
  // The count rises by one a frame: 1 after the contact, 6 after five frames.
  EXPECT_EQ(game.gameState.chargedBrothersWillExplode, 6);
  heroBrotherCollision(game, platform::ContactPhase::began);
  // A second contact during the count leaves it at 6; starting over would let a bouncing pair put
  // off the end again and again.
  EXPECT_EQ(game.gameState.chargedBrothersWillExplode, 6);
  // From 6 to 30 takes 24 frames, so a limit of 40 is enough for the running count and leaves a
  // small margin.
  ASSERT_TRUE(scene.runUntil([&] { return game.gameState.heroIsDead; }, 40));
  EXPECT_EQ(game.gameState.chargedBrothersWillExplode, 30);
  scene.runFrames(2);
  EXPECT_FALSE(game.gameState.brotherInGame) << "the brother goes with him";
}

TEST(LevelPlay, TipSixOnTheFirstStartOfPrisonNineButNotOnTheReplay) {
  // The first prison's document under number 9: the tip is chosen by the prison's number, not by
  // what the file contains.
  GameplayScene scene({{"Stillo_Lvl_W01_009.pkps", readText(shippedAssets / "levels" / "Stillo_Lvl_W01_001.pkps")}});
  GameContext& game = scene.game;
  ASSERT_TRUE(scene.play(1, 9));
  ASSERT_EQ(game.appState.userIsViewingAlert.size(), 1u);
  EXPECT_FALSE(game.appState.startTimerNow);
  closeNewestAlert(game);
  ASSERT_TRUE(scene.runUntil([&] { return characterIsAwake(game, Who::hero); }));
  heroHostileCollision(game);
  ASSERT_TRUE(game.gameState.heroIsDead);
  // The death ended play, so this wait lasts until the replay has begun. No panels are touched, as
  // a replay goes straight back to play.
  ASSERT_TRUE(scene.runUntil([&] { return game.appState.gameIsPlayed; }));
  EXPECT_TRUE(game.gameState.doReplay);
  EXPECT_FALSE(game.gameState.heroIsDead);
  EXPECT_TRUE(game.appState.userIsViewingAlert.empty());
  // With no tip to wait for, the timer is free from the start of the replay.
  EXPECT_TRUE(game.appState.startTimerNow);
}

TEST(LevelPlay, GreenScreenModeShowsNoTipAndPlaysBeforeGreen) {
  GameplayScene scene;
  GameContext& game = scene.game;
  // Set before the prison is started, since both the tip and the background are decided on the way
  // into play.
  game.switches.MODE_GREEN = true;
  ASSERT_TRUE(scene.play(1, 1));
  EXPECT_TRUE(game.appState.userIsViewingAlert.empty());
  EXPECT_TRUE(game.appState.startTimerNow);
  const platform::DisplayObject* green = object(game.appState.background);
  EXPECT_TRUE(green->isVisible());
  EXPECT_EQ(green->alpha(), 1);
  EXPECT_EQ(green->fillColor().g, 1);
  EXPECT_EQ(green->fillColor().r, 0);
  EXPECT_FALSE(object(game.gameState.gameUIGroupTop)->isVisible());
}

TEST(LevelPlay, PauseOnlyAfterTheSlideInThenAgainAndStop) {
  GameplayScene scene;
  GameContext& game = scene.game;
  startPrison(game, 1, 1);
  // Does not touch the comic panels, so the level is loaded but play cannot have begun.
  ASSERT_TRUE(scene.runUntil([&] { return game.levelObjects.levelLoader != nullptr; }));
  scene.runFrames(30);
  // The button is there but deaf until play starts, so the tap at its place must not pause.
  EXPECT_FALSE(object(game.gameState.gamePauseButton)->hasTouchListeners());
  scene.tap(298, 29);
  EXPECT_FALSE(game.appState.gamePaused);

  ASSERT_TRUE(scene.untilPlaying());
  closeTipIfShown(scene);
  // The same spot pauses and resumes. While paused, stop lies at y 79 and again at y 129.
  scene.tap(298, 29);
  ASSERT_TRUE(game.appState.gamePaused);
  EXPECT_EQ(game.appState.userIsViewing, "GAME_PAUSE");
  EXPECT_FALSE(game.gameState.physicsIsRunning);
  // Turning is unhooked for the length of the pause and registered anew on resuming, so a finger
  // on the pause menu cannot turn the level.
  EXPECT_EQ(game.gameState.rotationTouchListener, 0u);
  // Half a second between taps, here and below, so that the pause menu is in place before it is
  // used.
  scene.runFrames(30);
  scene.tap(298, 29);
  EXPECT_FALSE(game.appState.gamePaused);
  EXPECT_NE(game.gameState.rotationTouchListener, 0u);

  scene.runFrames(30);
  scene.tap(298, 29);
  scene.runFrames(30);
  scene.tap(298, 129);  // again
  EXPECT_TRUE(game.gameState.doReplay);
  ASSERT_TRUE(scene.runUntil([&] { return game.appState.gameIsPlayed; }));
  // Choosing again counts as a try although nobody died; resuming earlier did not.
  EXPECT_EQ(game.appState.levelTries, 1);

  scene.runFrames(10);
  scene.tap(298, 29);
  EXPECT_TRUE(game.appState.gamePaused);
  scene.runFrames(30);
  scene.tap(298, 79);  // stop
  // Cleared by stop, so that the level is unloaded for good and not set up once more.
  EXPECT_FALSE(game.gameState.doReplay);
  ASSERT_TRUE(scene.runUntil([&] { return game.levelObjects.levelLoader == nullptr; }));
  EXPECT_FALSE(game.appState.gameIsPlayed);
}

TEST(LevelPlay, EnteringWorldTwoUnloadsWorldOnesBackgroundAndMusic) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(scene.play(1, 1));
  // Kept by hand, because the game's own handle will belong to world 2's music after the change.
  const platform::SoundHandle worldOneMusic = game.appState.parallaxMusic;
  platform::Audio& audio = *game.engine->audio;
  EXPECT_GT(audio.lengthMs(worldOneMusic), 0);
  EXPECT_TRUE(scene.console.contains("AUDIO PLAY - parallaxMusic - WO1"));
  closeTipIfShown(scene);
  // In the order a player would cause it: the stop button is reached only through the pause menu.
  pauseGame(game);
  stopLevel(game);
  ASSERT_TRUE(scene.runUntil([&] { return game.levelObjects.levelLoader == nullptr; }));

  ASSERT_TRUE(scene.play(2, 1));
  EXPECT_EQ(game.appState.parallaxLoaded, 2);
  EXPECT_FALSE(game.appState.tableParallaxLoader.contains(1));
  EXPECT_TRUE(game.appState.tableParallaxLoader.contains(2));
  // A length of 0 for a handle that had one above shows that the sound itself is gone, not merely
  // silent.
  EXPECT_EQ(audio.lengthMs(worldOneMusic), 0) << "world 1's music was disposed";
  EXPECT_EQ(game.appState.worldPreloadNumber, 2);
  // Without an audio device nothing can play, so such a machine passes on the second half.
  EXPECT_TRUE(audio.isPlaying(3) || !audio.hasDevice());
  EXPECT_TRUE(scene.console.contains("AUDIO PLAY - parallaxMusic - WO2"));
}

TEST(LevelPlay, PrisonTwelveOfWorldThreeIsReadFromItsFile) {
  // A two-digit number in world 3, filled with that world's first prison, so the name built for it
  // has to match a real file.
  GameplayScene scene({{"Stillo_Lvl_W03_012.pkps", readText(shippedAssets / "levels" / "Stillo_Lvl_W03_001.pkps")}});
  GameContext& game = scene.game;
  ASSERT_TRUE(scene.play(3, 12));
  EXPECT_EQ(game.appState.loadedLevelName, "Stillo_Lvl_W03_012.pkps");
  EXPECT_TRUE(game.levelObjects.levelLoader->isLoaded());
  EXPECT_TRUE(game.levelObjects.myBlob.has_value());
}

// Every sprite's pose and body state, and the element counts, in a comparable form.
auto levelSnapshot(GameContext& game) {
  // Holds names, numbers and flags but no pointers or handles, so it stays usable after the level
  // is unloaded. Sprites are compared in loading order and with exact equality, so setup must be
  // repeatable to the last bit.
  std::vector<std::tuple<std::string, double, double, double, bool, float>> sprites;
  platform::PhysicsWorld& world = *physicsOf(game);
  for (KPSprite* s : game.levelObjects.levelLoader->allSprites())
    sprites.emplace_back(s->uniqueName(), s->x(), s->y(), s->rotation(), world.isSensor(s->body()),
                         world.gravityScale(s->body()));
  const LevelObjects& l = game.levelObjects;
  // The tables count by size only, and the press allowances are included because playing uses them
  // up.
  return std::tuple{sprites,
                    l.laserTable.size(),
                    l.ghostTable.size(),
                    l.trapButtonTable.size(),
                    game.appState.noOfStillosForLevel,
                    game.appState.noOfBrotherStillosForLevel,
                    game.gameState.heroInGame,
                    game.gameState.brotherInGame,
                    game.gameState.batteryToCollect.has_value()};
}

TEST(LevelSetup, SettingUpTheSameFileTwiceGivesTheSameStateAndTeardownLeavesNothing) {
  GameplayScene scene;
  GameContext& game = scene.game;
  // Taken before loading, as the number that unloading has to return to.
  const std::size_t frameListeners = game.runtime->enterFrame.size();
  // Loads and sets up without the hand-off to play, so no slide-in runs. The layer therefore still
  // waits at x 520 with alpha 0, which is 360 to the right of its resting place.
  loadLevel(game, "Stillo_Lvl_W04_001.pkps");
  resetLevelState(game);
  ASSERT_TRUE(game.levelObjects.levelLoader->isLoaded());
  EXPECT_NE(game.gameState.gameFrameListener, 0u);
  EXPECT_EQ(object(game.levelObjects.levelMainLayer)->x(), 520);
  EXPECT_EQ(object(game.levelObjects.levelMainLayer)->alpha(), 0);
  platform::Particles& particles = *gameParticles(game);
  EXPECT_EQ(particles.displayObject("E_Rings_9")->parent(), object(game.levelObjects.levelMainLayer))
      << "ring bursts turn with the level";
  // Must be taken before unloading, which removes the sprites it reads.
  const auto first = levelSnapshot(game);
  unloadLevel(game);
  EXPECT_EQ(game.levelObjects.levelLoader, nullptr);
  EXPECT_FALSE(game.levelObjects.myBlob || game.levelObjects.myBrotherBlob);
  EXPECT_TRUE(game.levelObjects.laserTable.empty() && game.levelObjects.trapButtonTable.empty());
  EXPECT_EQ(game.gameState.gameFrameListener, 0u);
  // A listener left behind would keep running on every frame without its level, and one more would
  // gather with each prison played.
  EXPECT_EQ(game.runtime->enterFrame.size(), frameListeners);
  ASSERT_NE(particles.displayObject("E_Rings_9"), nullptr) << "the shared emitters outlive the level";

  loadLevel(game, "Stillo_Lvl_W04_001.pkps");
  resetLevelState(game);
  // Also fails if the first run changed something shared that the second setup builds on.
  EXPECT_EQ(levelSnapshot(game), first);
  unloadLevel(game);
}

TEST(LevelSetup, ALevelWithBothLiquidKindsPoursOnlyTheHarmlessOne) {
  const std::string shipped = readText(shippedAssets / "levels" / "Stillo_Lvl_W01_001.pkps");
  // Two liquid markers made from the glow's description, one of each kind, above the floor.
  const std::string nameLine = "<string>SpiralWhite</string>";
  // The name also occurs elsewhere in the document; together with its key and indentation it marks
  // the sprite's own description.
  const std::size_t at = shipped.find("<key>UniqueName</key>\n\t\t\t\t\t\t\t" + nameLine);
  ASSERT_NE(at, std::string::npos);
  // Start is the nearest opening tag before the name, and end is the closing tag at the
  // description's own depth. The 15 is the length of that closing text: a line break, six tabs,
  // seven characters of tag and a line break. The cut therefore ends just behind the whole line.
  const std::size_t start = shipped.rfind("<dict>", at), end = shipped.find("\n\t\t\t\t\t\t</dict>\n", at) + 15;
  std::string glow = shipped.substr(start, end - start);
  const auto marker = [&](const std::string& name, int tag) {
    std::string s = glow;
    // Runs until the old name is gone, so the new name must not be the old one, or the loop would
    // not end.
    for (std::size_t p; (p = s.find(nameLine)) != std::string::npos;)
      s.replace(p, nameLine.size(), "<string>" + name + "</string>");
    // 20 is the length of "<integer>0</integer>". The closing tag belongs to the search only to
    // pick the right zero, and it stays in the text.
    s.replace(s.find("<integer>0</integer>\n\t\t\t\t\t\t\t</dict>"), 20,
              "<integer>" + std::to_string(tag) + "</integer>");
    const std::string record =
        "<key>CustomClassInfo</key>\n<dict>\n<key>ClassName</key>\n<string>KPLiquidFun</string>\n"
        "<key>ClassRepresentation</key>\n<dict>\n<key>isBox</key>\n<true/>\n<key>width</key>\n<real>40</real>\n"
        "<key>height</key>\n<real>20</real>\n</dict>\n</dict>\n";
    // Put in front of the last closing tag, so the record becomes part of the marker's own
    // dictionary.
    s.insert(s.size() - std::string("</dict>\n").size(), record);
    return s;
  };
  std::string level = shipped;
  // The offset was found in shipped but fits level too, which is still an unchanged copy. Both
  // markers go in front of the glow, which remains.
  level.insert(start, marker("LiquidHarmless", 30) + marker("LiquidDeadly", 31));
  GameplayScene scene({{"Stillo_Lvl_W01_010.pkps", level}});
  GameContext& game = scene.game;
  ASSERT_TRUE(playAwake(scene, 1, 10));
  EXPECT_EQ(game.gameState.liquidType, "LIQUID_FUN");
  ASSERT_TRUE(game.levelObjects.liquidFunTable.has_value());
  // Two markers went in and one is left: with both kinds present the deadly one is dropped.
  EXPECT_EQ(game.levelObjects.liquidFunTable->size(), 1u);
  const platform::ParticleSystem* liquid = physicsOf(game)->particleSystem(game.gameState.liquidFunParticleSystem);
  ASSERT_NE(liquid, nullptr);
  EXPECT_GT(liquid->count(), 0);
  // The liquid is drawn darker when snapshot filters are in use, so the expected red depends on
  // that setting.
  EXPECT_EQ(liquid->color(0).r, game.gameState.useSnapshotFilters ? 0.1f : 0.7f);
  // Three seconds for the liquid to fall and spread, long enough for a deadly one to reach the
  // hero.
  scene.runFrames(180);
  EXPECT_FALSE(game.gameState.heroIsDead);
  unloadLevel(game);
  // The physics world outlives the level and can still be asked; the liquid must be gone from it,
  // or it would flow on into the next prison.
  EXPECT_EQ(physicsOf(game)->particleSystem(game.gameState.liquidFunParticleSystem), nullptr);
}

}  // namespace
