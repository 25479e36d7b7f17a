// Level elements driven through the game's own handlers and its per-frame step, on the shipped
// first prisons of worlds 1 to 4 (a plain cell, a portal pair, a lifting field, the battery).
#include <gtest/gtest.h>

#include <cmath>

#include "app/alerts.h"
#include "app/particle_presets.h"
#include "game/barriers.h"
#include "game/battery.h"
#include "game/characters.h"
#include "game/charge_points.h"
#include "game/force_fields.h"
#include "game/game_access.h"
#include "game/ghosts.h"
#include "game/lasers.h"
#include "game/level_frame.h"
#include "game/liquid.h"
#include "game/pills_and_doors.h"
#include "game/portals.h"
#include "game/trap_buttons.h"
#include "game/white_barrel.h"
#include "gameplay_scene.h"
#include "loader/kappel_loader.h"
#include "platform/liquid/fluid.h"
#include "platform/particles/particles.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_joints.h"

namespace {

// Play has started, any tip is closed, and the characters' start hold is over.
bool playAwake(GameplayScene& scene, int world, int level) {
  if (!scene.play(world, level)) return false;
  // The timer waits for an open tip to be closed, so a timer that has not started means there is
  // one to close. This has to come before the wait, which gives false if the hero does not wake in
  // time.
  if (!scene.game.appState.startTimerNow) closeNewestAlert(scene.game);
  return scene.runUntil([&] { return characterIsAwake(scene.game, Who::hero); });
}

// Finds an element by the name it has in the level data. The tests check the result for null
// before they use it.
KPSprite* named(GameContext& game, const char* name) {
  return game.levelObjects.levelLoader->spriteWithUniqueName(name);
}
KPSprite* heroSprite(GameContext& game) { return spriteOf(game.levelObjects.myBlob->sprite); }

// A contact as the handlers receive it, with the character as A and the element as B. Passing it
// straight to a handler spares the tests from steering a body into the element.
KPCollisionEvent began(platform::DisplayObject* character, platform::DisplayObject* element) {
  return {.phase = "began", .spriteA = character, .spriteB = element};
}

platform::Vec2 velocityOf(GameContext& game, KPSprite* sprite) {
  return physicsOf(game)->linearVelocity(sprite->body());
}

struct EntryCase {
  const char* what;
  double x, y, speed;  // the character, seen from a portal at the origin turned by 0
  // The expected results. Alpha is in degrees, clockwise from straight up, as y grows downwards:
  // an entry from (20, 0) gives 90.
  double alpha, velocity, swirlSpeed;
};

TEST(PortalEntry, SpeedsAndSidesAsTheStepsGive) {
  const EntryCase cases[] = {
      {"slow entry leaves at 50", 0, -20, 20, 0.1, 50, 0.5},
      {"fast entry leaves at 300", 0, -20, 400, 0.1, 300, 2},
      {"between the limits", 20, 0, 216, 90, 216, 1.5},
      {"on the centre line: the second side", 0, 20, 100, 180.1, 100, 50.0 / 166 + 0.5},
  };
  // Entry speeds are held between 50 and 300, so 20 becomes 50 and 400 becomes 300. The expected
  // swirl speeds follow (velocity - 50) / 166 + 0.5, at most 2: 216 gives 1.5, while 300 would
  // give 2.006 and is cut to 2. On the centre line the angle is 0.1 past 0 or 180, which settles
  // the side.
  for (const EntryCase& c : cases) {
    const PortalEntry e = portalEntry(Who::hero, {c.x, c.y, 0}, c.speed, {0, 0, 0}, {100, 100, 90});
    EXPECT_NEAR(e.alpha, c.alpha, 1e-9) << c.what;
    EXPECT_NEAR(e.velocity, c.velocity, 1e-9) << c.what;
    EXPECT_NEAR(e.swirlSpeed, c.swirlSpeed, 1e-9) << c.what;
    EXPECT_NEAR(std::hypot(e.appearVX, e.appearVY), c.velocity, 1e-9) << c.what;
    // The start frame is checked as a range, not as a value.
    EXPECT_GE(e.startFrame, 1) << c.what;
    EXPECT_LE(e.startFrame, 14) << c.what;
  }
  // Out at right angles to the target (turned 90): down its axis on one side, up on the other.
  const PortalEntry first = portalEntry(Who::hero, {0, -20, 0}, 100, {0, 0, 0}, {100, 100, 90});
  const PortalEntry second = portalEntry(Who::hero, {0, 20, 0}, 100, {0, 0, 0}, {100, 100, 90});
  EXPECT_NEAR(first.appearVY, -100, 1e-9);
  EXPECT_NEAR(second.appearVY, 100, 1e-9);
  // The appear position is an offset from the target, not a place in the level: the target stands
  // at y 100, yet the result is -16. The hero comes out 16 from the centre and the brother 13,
  // each on the side he leaves by.
  EXPECT_NEAR(first.appearY, -16, 1e-9);
  EXPECT_NEAR(portalEntry(Who::brother, {0, 20, 0}, 100, {0, 0, 0}, {100, 100, 90}).appearY, 13, 1e-9);
}

TEST(PortalEntry, ACharacterOnTheFaceLineIsNeverLostToRounding) {
  // Just off the face line, d·|sin α| rounds to a hair above d and d² − p² below zero.
  for (double offset : {0.0, 1e-15, -1e-15, 1e-13, 3e-12}) {
    for (double rotation : {0.0, 30.0, 90.0, 217.0}) {
      const double r = rotation * M_PI / 180;
      // Takes the point 37.3 along the face line and offset across it, then turns it with the
      // portal. At angles such as 217 the sine and cosine are inexact, which brings out the
      // rounding.
      const double x = 37.3 * std::cos(r) - offset * std::sin(r), y = 37.3 * std::sin(r) + offset * std::cos(r);
      const PortalEntry e = portalEntry(Who::hero, {x, y, 0}, 120, {0, 0, rotation}, {50, 50, 0});
      // The square root of a value even slightly below zero is NaN, and NaN would spread into the
      // character's position.
      EXPECT_TRUE(std::isfinite(e.q) && std::isfinite(e.inX) && std::isfinite(e.inY))
          << "offset " << offset << " rotation " << rotation;
      EXPECT_NEAR(e.p, 37.3, 1e-6);
      EXPECT_NEAR(e.q, 0, 1e-5);
    }
  }
}

TEST(Portals, TheHeroGoesThroughTheRustPortalAndComesOutOfItsTwin) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(playAwake(scene, 2, 1));
  KPSprite* hero = heroSprite(game);
  KPSprite* portal = named(game, "PortalIn");
  KPSprite* twin = named(game, "PortalOut");
  ASSERT_TRUE(hero && portal && twin);
  // A speed of 20 lies below the lower limit, so the hero must come out at 50.
  physicsOf(game)->setLinearVelocity(hero->body(), {0, -20});
  characterPortalCollision(game, Who::hero, began(hero, portal));
  EXPECT_TRUE(game.gameState.doPortalAnimation);
  // The handler starts the animation, but the hero is hidden and moved away in the frames that
  // follow, so two of them run before the check.
  scene.runFrames(2);
  EXPECT_FALSE(hero->isVisible()) << "parked while the swirl turns";
  EXPECT_EQ(hero->x(), -4000);
  ASSERT_TRUE(scene.runUntil([&] { return !game.gameState.doPortalAnimation; }, 120));
  EXPECT_TRUE(hero->isVisible());
  // He appears 16 from the twin's centre. The margins here and on the speed leave room for
  // movement in a frame that has already run.
  EXPECT_NEAR(std::hypot(hero->x() - twin->x(), hero->y() - twin->y()), 16, 6);
  const platform::Vec2 v = velocityOf(game, hero);
  EXPECT_NEAR(std::hypot(v.x, v.y), 50, 5) << "the slow entry comes out at 50";
}

TEST(ForceFields, MagneticDriftIsTwentyWhateverTheEntrySpeedAndHoldingStopsThePush) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(playAwake(scene, 3, 1));
  KPSprite* hero = heroSprite(game);
  KPSprite* field = named(game, "LiftField");
  ASSERT_TRUE(hero && field);
  auto* record = dynamic_cast<KPForceField*>(field->userInfo());
  ASSERT_NE(record, nullptr);
  // The record belongs to the sprite itself, so changing it here changes what the next push reads.
  record->magnetic = true;
  characterForceFieldCollision(game, Who::hero, began(hero, field));
  // The added 1000 keeps a field with rotation 0 apart from the value 0, which stands for no
  // field, as the end of this test shows.
  EXPECT_EQ(game.gameState.forceFieldDir, 1000 + field->rotation());
  // A field with rotation 0 pushes straight up: its direction is -90 degrees, with cosine 0 and
  // sine -1.
  const double psi = (field->rotation() - 90) * M_PI / 180;
  // The drift replaces the velocity instead of adding to it, so entries of 0, 5 and 400 must all
  // end at 20.
  for (float entry : {0.f, 5.f, 400.f}) {
    physicsOf(game)->setLinearVelocity(hero->body(), {entry, -entry});
    pushCharactersInForceFields(game);
    const platform::Vec2 v = velocityOf(game, hero);
    EXPECT_NEAR(v.x, 20 * std::cos(psi), 1e-3) << entry;
    EXPECT_NEAR(v.y, 20 * std::sin(psi), 1e-3) << entry;
  }
  record->magnetic = false;
  record->speed = 2;
  // An ordinary field adds to the velocity, so it starts from rest here: 0 + 2 * 5 = 10 along the
  // field.
  physicsOf(game)->setLinearVelocity(hero->body(), {0, 0});
  pushCharactersInForceFields(game);
  EXPECT_NEAR(velocityOf(game, hero).y, 10 * std::sin(psi), 1e-3) << "speed times 5 added";
  game.gameState.stilloButtonDown = true;
  // Velocities that no push would produce, so an unchanged 3 shows that the field left the hero
  // alone.
  physicsOf(game)->setLinearVelocity(hero->body(), {3, 4});
  pushCharactersInForceFields(game);
  EXPECT_EQ(velocityOf(game, hero).x, 3) << "no push while held";
  game.gameState.stilloButtonDown = false;
  characterForceFieldCollision(game, Who::hero, {.phase = "ended", .spriteA = hero, .spriteB = field});
  EXPECT_EQ(game.gameState.forceFieldDir, 0);
}

TEST(Battery, SteeredToTheSideItIsOnOfTheBrothersLine) {
  // Brothers on a level line: the target stands 250 above or below their midpoint.
  const platform::Vec2 hero{0, 0}, brother{100, 0};
  // The midpoint is (50, 0). A battery 40 above the line gets a target 250 above it, at (50,
  // -250); its side picks the direction and its own distance plays no part.
  const platform::Vec2 above = batteryTarget(hero, brother, {50, -40});
  const platform::Vec2 below = batteryTarget(hero, brother, {50, 40});
  EXPECT_NEAR(above.x, 50, 1e-3);
  EXPECT_NEAR(above.y, -250, 1e-3);
  EXPECT_NEAR(below.x, 50, 1e-3);
  EXPECT_NEAR(below.y, 250, 1e-3);
}

TEST(Battery, RocksCollectsAndOpensItsDoorOrSaysThatNothingIsConnected) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(playAwake(scene, 4, 1));
  ASSERT_TRUE(game.gameState.batteryToCollect);
  KPSprite* battery = spriteOf(game.gameState.batteryToCollect->sprite);
  const double rotation = battery->rotation();
  const int counter = game.gameState.batteryCounter;
  scene.runFrames(1);
  EXPECT_EQ(game.gameState.batteryCounter, counter + 1);
  EXPECT_NE(battery->rotation(), rotation);

  // Emptied so that the check below sees just what the collision prints. With a door connected, it
  // must print nothing.
  scene.console.clear();
  heroOrBrotherBatteryCollision(game, began(heroSprite(game), battery));
  EXPECT_FALSE(battery->isVisible());
  // The battery is hidden inside the call, but its body is switched off by a timer, so frames must
  // pass before that can be checked.
  scene.runFrames(2);
  EXPECT_FALSE(physicsOf(game)->isActive(battery->body())) << "deactivated 10 ms later";
  EXPECT_TRUE(scene.console.lines().empty());

  // With no door left in the table, a further touch has nothing to move and must report it.
  game.levelObjects.batteryDoorTable.clear();
  heroOrBrotherBatteryCollision(game, began(heroSprite(game), battery));
  // Stops the test here if nothing was printed, because back() on an empty list is undefined.
  ASSERT_FALSE(scene.console.lines().empty());
  EXPECT_EQ(scene.console.lines().back(),
            "Error: No elements are connected to the BATTERY, nothing is moved after the BATTERY is collected!");
}

TEST(Battery, OnlyRocksWithOneCharacter) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(playAwake(scene, 4, 1));
  // Without the brother there is no line to steer by, so over 60 frames the battery may rock but
  // must stay within half a point of its place.
  game.gameState.brotherInGame = false;
  KPSprite* battery = spriteOf(game.gameState.batteryToCollect->sprite);
  const double x = battery->x(), y = battery->y();
  scene.runFrames(60);
  EXPECT_NEAR(battery->x(), x, 0.5);
  EXPECT_NEAR(battery->y(), y, 0.5);
}

// The laser cycle on hand-given frame times, in steps of 100 ms; a laser stand-in from the cell.
TEST(Lasers, CycleOnTheFrameClockAndAPauseShiftsItByThePausedTime) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(playAwake(scene, 1, 1));
  game.levelObjects.laserTable = {
      {.sprite = game.levelObjects.mySpiralSpriteWhite, .delayTime = 1000, .beamTime = 2000, .chargeTime = 500}};
  // Runs the frame listener from time 0 and returns the times at which the laser's phase changed.
  // It resets the laser first, so the runs do not affect each other.
  const auto phaseChanges = [&](double pauseFrom, double pauseMs) {
    LevelLaser& laser = game.levelObjects.laserTable.front();
    laser.laserPhase = 1;
    laser.elapsedTime = 0;
    // Forgets the last frame time, which came from the scene's own clock; otherwise the first step
    // would be measured from there and not from 0.
    game.gameState.oldTime.reset();
    std::vector<double> changes;
    int phase = 1;
    // Runs longer by the length of the pause, so that both runs cover the same amount of unpaused
    // time.
    for (double t = 0; t <= 8000 + pauseMs; t += 100) {
      // The pause includes its first moment but not its last: from 2000 for 10000 it covers 2000
      // to 11900, and play resumes at 12000.
      game.appState.gamePaused = t >= pauseFrom && t < pauseFrom + pauseMs;
      gameFrameListener(game, t);
      if (laser.laserPhase != phase) changes.push_back(t), phase = laser.laserPhase;
    }
    game.appState.gamePaused = false;
    return changes;
  };
  // A pause that starts at 1e9 is never reached, so this run is the plain cycle.
  const std::vector<double> plain = phaseChanges(1e9, 0);
  // The delay of 1000 comes once. After it, 2000 of beam and 500 of charging alternate: 1000,
  // 3000, 3500, 5500, 6000, 8000.
  EXPECT_EQ(plain, (std::vector<double>{1000, 3000, 3500, 5500, 6000, 8000}));
  const std::vector<double> paused = phaseChanges(2000, 10000);
  // The change at 1000 comes before the pause and keeps its time; the later ones move by 10000, so
  // 3000 becomes 13000.
  EXPECT_EQ(paused, (std::vector<double>{1000, 13000, 13500, 15500, 16000, 18000}));
}

TEST(Lasers, KillFromFrameThirtyTwoOnly) {
  // The last harmless frame and the first deadly one. Each gets a scene of its own, since the
  // second hero dies.
  for (int frame : {31, 32}) {
    GameplayScene scene;
    GameContext& game = scene.game;
    ASSERT_TRUE(playAwake(scene, 1, 1));
    // The hero's eye stands in for a beam: it has frames enough.
    KPSprite* stand_in = spriteOf(game.gameState.heroEyeAnim);
    stand_in->setAnimationFrame(frame);
    ASSERT_EQ(stand_in->currentAnimationFrame(), frame);
    characterLaserCollision(game, Who::hero, {.spriteA = heroSprite(game), .spriteB = stand_in});
    EXPECT_EQ(game.gameState.heroIsDead, frame >= 32) << frame;
    // A beam that kills jumps on to frame 36, and a harmless one stays where it was.
    EXPECT_EQ(stand_in->currentAnimationFrame(), frame >= 32 ? 36 : 31);
  }
}

TEST(ButtonLogic, ServesOnlyItsCharactersAndMarksAtMostNineElements) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(playAwake(scene, 4, 1));
  KPTrapActions forHero;
  forHero.forHero = true;
  forHero.setAutoRotation = 2;
  // The rotation setting serves as a visible trace: it changes only if the button's actions really
  // run.
  const double before = game.appState.levelAutoRotation;
  doInGameButtonLogic(game, Who::brother, {}, forHero, true);
  EXPECT_EQ(game.appState.levelAutoRotation, before) << "a hero's button does nothing for the brother";
  doInGameButtonLogic(game, Who::hero, {}, forHero, true);
  EXPECT_EQ(game.appState.levelAutoRotation, 2);

  int counter = 1;
  // Each call returns the number for the next ring. Nine calls take it from 1 to 10 and the last
  // three leave it there.
  for (int i = 0; i < 12; ++i) counter = showRingEffect(game, counter, "Door" + std::to_string(i), 0, 0);
  EXPECT_EQ(counter, 10);
  // An enemy laser gets no ring and uses up no number, so the counter comes back as 1.
  EXPECT_EQ(showRingEffect(game, 1, "Enemy_Laser_3", 0, 0), 1);
  for (int n = 1; n <= kNumberOfRingEmitters; ++n) EXPECT_TRUE(gameParticles(game)->emitter(ringEmitterName(n))) << n;

  // Turned half a turn 1 ms later, never inside the call.
  KPTrapActions turn = forHero;
  turn.setAutoRotation = 0;
  turn.turn180 = {"AlcoveDoor"};
  KPSprite* door = named(game, "AlcoveDoor");
  ASSERT_NE(door, nullptr);
  const double rotation = door->rotation();
  doInGameButtonLogic(game, Who::hero, {}, turn, false);
  // Still unturned right after the call; the turn comes from a timer that the next frames run.
  EXPECT_EQ(door->rotation(), rotation);
  scene.runFrames(3);
  // Adding 360 before fmod keeps the difference positive: a turn from 270 to 90 gives -180 + 360 =
  // 180.
  EXPECT_NEAR(std::fmod(door->rotation() - rotation + 360, 360), 180, 1e-9);
}

// Deadly liquid poured by hand, one particle at a time, into a level without any; the cell's
// white spiral stands in for the liquid's surface.
struct DeadlyLiquid {
  // Overwrites the level's liquid fields, so it suits only a level without liquid. It keeps a
  // reference to the game and must not outlive it.
  explicit DeadlyLiquid(GameContext& game) : game(game) {
    game.gameState.liquidFunParticleSystem = physicsOf(game)->createParticleSystem({.radius = 3});
    game.gameState.liquidType = "LIQUID_DEATH";
    game.gameState.snapshot = game.levelObjects.mySpiralSpriteWhite;
  }
  void pour(double x, double y, int n = 1) {
    platform::ParticleSystem* system = physicsOf(game)->particleSystem(game.gameState.liquidFunParticleSystem);
    for (int i = 0; i < n; ++i) {
      const int before = system->count();
      system->createGroup(
          {.position = {static_cast<float>(x), static_cast<float>(y)}, .width = 2, .height = 2, .stride = 2});
      // A group 2 wide and 2 high with a stride of 2 must hold exactly one particle, since the
      // barrel test counts them. A failed ASSERT leaves pour but not the test that called it.
      ASSERT_EQ(system->count(), before + 1);
    }
  }
  GameContext& game;
};

TEST(DeadlyLiquid, KillsWithinTheHalfSizeOnly) {
  // The hero's half size is 16, so 15 is inside and 17 outside. The particle's centre decides:
  // with its radius of 3, one at 17 would already reach in to 14.
  for (double offset : {15.0, 17.0}) {
    GameplayScene scene;
    GameContext& game = scene.game;
    ASSERT_TRUE(playAwake(scene, 1, 1));
    game.appState.gamePaused = true;  // deadly also while paused
    DeadlyLiquid liquid(game);
    KPSprite* hero = heroSprite(game);
    // No frame runs between pouring and checking, so the particle is still at the exact offset.
    liquid.pour(hero->x() + offset, hero->y());
    killInDeadlyLiquid(game);
    EXPECT_EQ(game.gameState.heroIsDead, offset < 16) << offset;
  }
}

TEST(WhiteBarrel, SwallowsTwoHundredPulsesAtOneNinetyAndIsCollectedOnce) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(playAwake(scene, 1, 1));
  LevelObjects& level = game.levelObjects;
  // The spiral stands in for the barrel and its white twin for the barrel's background.
  level.whiteBarrel = level.mySpiralSprite;
  level.whiteBarrelBG = level.mySpiralSpriteWhite;
  KPSprite* barrel = spriteOf(level.whiteBarrel);
  auto actions = std::make_unique<KPBarrelButton>();
  actions->forHero = true;
  // A value that shows later whether collecting the barrel ran its actions.
  actions->setAutoRotation = 3;
  barrel->kpUserCustomInfo = std::move(actions);
  DeadlyLiquid liquid(game);
  KPSprite* background = spriteOf(level.whiteBarrelBG);
  // These ten lie 400 away from the background and must not be swallowed. With the 189 on it and
  // one more later they make up the 200.
  liquid.pour(background->x() + 400, background->y(), 10);
  liquid.pour(background->x(), background->y(), 189);
  // Set by hand, because the liquid was poured after the level had loaded.
  level.whiteBarrelParticlesInLevel = 200;
  level.whiteBarrelParticlesDestroyed = 0;
  game.appState.levelAutoRotation = 0;

  barrelCollision(game, Who::hero, began(heroSprite(game), barrel));
  EXPECT_EQ(game.appState.levelAutoRotation, 0) << "not pulsing: an ordinary obstacle";
  swallowDeadlyLiquid(game);
  // 189 of 200 is 94.5 %, just short of the 95 % at which the barrel pulses, so there is no tween
  // yet.
  EXPECT_EQ(level.whiteBarrelParticlesDestroyed, 189);
  EXPECT_EQ(game.gameState.whiteBarrelTween, 0u);
  // The particle that reaches the limit: 190 / 200 = 0.95, which is also the background's alpha
  // from here on.
  liquid.pour(background->x(), background->y());
  game.appState.gamePaused = true;  // swallowing goes on while paused
  swallowDeadlyLiquid(game);
  EXPECT_EQ(level.whiteBarrelParticlesDestroyed, 190);
  EXPECT_NE(game.gameState.whiteBarrelTween, 0u) << "pulses from 95 %";
  EXPECT_NEAR(background->alpha(), 0.95, 1e-9);
  game.appState.gamePaused = false;

  barrelCollision(game, Who::hero, began(heroSprite(game), barrel));
  EXPECT_EQ(game.appState.levelAutoRotation, 3);
  EXPECT_FALSE(barrel->isVisible());
  EXPECT_EQ(level.whiteBarrelParticlesInLevel, 0);
  // Back to 0, so that a second run of the actions would show up as 3.
  game.appState.levelAutoRotation = 0;
  barrelCollision(game, Who::hero, began(heroSprite(game), barrel));
  EXPECT_EQ(game.appState.levelAutoRotation, 0) << "collected once";
}

TEST(Pills, TheLastOfThreeHeroPillsOpensEveryHeroDoorAndBrotherPillsDoNotCount) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(playAwake(scene, 4, 1));
  LevelObjects& level = game.levelObjects;
  KPSprite* door = named(game, "AlcoveDoor");
  KPSprite* battery = named(game, "Battery");
  ASSERT_TRUE(door && battery);
  // Stand-ins: three hero pills and one brother pill, the alcove door as the hero's only door.
  level.myKPDoorPills = {battery->handle(), level.mySpiralSprite, level.mySpiralSpriteWhite};
  level.myKPBrotherDoorPills = {game.gameState.brotherEyeAnim};
  level.pillDoorTable = {door->handle()};
  // No brother doors, so the brother's pill has nothing to open and can show itself only in the
  // counters.
  level.pillBrotherDoorTable.clear();
  const double doorX = door->x(), doorY = door->y();
  // The Who argument decides whose pill is counted, not the sprite: the hero's sprite serves for
  // the brother here.
  characterPillCollision(game, Who::brother, began(heroSprite(game), spriteOf(game.gameState.brotherEyeAnim)));
  EXPECT_EQ(level.noOfBrotherPillsCollected, 1);
  EXPECT_EQ(level.noOfPillsCollected, 0);
  characterPillCollision(game, Who::hero, began(heroSprite(game), battery));
  characterPillCollision(game, Who::hero, began(heroSprite(game), spriteOf(level.mySpiralSprite)));
  // Time enough for a door to move, so an unchanged position after two of three pills means that
  // no path has started.
  scene.runFrames(30);
  EXPECT_EQ(door->x(), doorX);
  EXPECT_EQ(door->y(), doorY);
  characterPillCollision(game, Who::hero, began(heroSprite(game), spriteOf(level.mySpiralSpriteWhite)));
  EXPECT_EQ(level.noOfPillsCollected, 3);
  scene.runFrames(30);
  // Compares both coordinates as a pair, so a move along either axis is enough.
  EXPECT_NE(std::make_pair(door->x(), door->y()), std::make_pair(doorX, doorY)) << "the door's path runs";
}

TEST(ChargePoints, ACharacterChargedAtAPointAndHisChargedBrotherExplodeThirtyFramesAfterTheyTouch) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(playAwake(scene, 4, 1));
  KPSprite* point = named(game, "Battery");  // stands in for a charge point
  ASSERT_NE(point, nullptr);
  // The touch uses up the point and shows the hero's charged picture. It must come before the
  // brothers meet, because the charge passes on from him.
  characterChargePointCollision(game, Who::hero, began(heroSprite(game), point));
  EXPECT_FALSE(point->isVisible());
  EXPECT_TRUE(objectOf(game.gameState.myChargedHero)->isVisible());
  heroBrotherCollision(game, platform::ContactPhase::began);
  EXPECT_TRUE(objectOf(game.gameState.myChargedBrother)->isVisible()) << "the touch charges the brother";
  int frames = 0;
  while (!game.gameState.heroIsDead && frames < 60) scene.runFrames(1), ++frames;
  // The touch sets the count to 1 and the explosion comes at 30, so 29 steps lie between. The
  // limit of 60 ends the loop if nothing explodes.
  EXPECT_EQ(frames, 29) << "counted from 1 to 30";
}

TEST(Barriers, TheHeroSpinsOnTheSpotWhileHisBarrierDissolvesThenItIsGone) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(playAwake(scene, 4, 1));
  // The brother's eye stands in for a barrier: an animation that ends.
  KPSprite* barrier = spriteOf(game.gameState.brotherEyeAnim);
  // Three frames before the end, so the dissolving is short. The animation is paused, and the
  // hero's touch has to start it.
  barrier->setAnimationFrame(barrier->numberOfFrames() - 3);
  barrier->pauseAnimation();
  KPSprite* hero = heroSprite(game);
  characterBarrierCollision(game, Who::hero, began(hero, barrier));
  EXPECT_EQ(game.gameState.barrierThatIsRemovedByHero, barrier->handle());
  const double rotation = hero->rotation();
  // The stored handle goes back to null when the barrier has dissolved, which marks the end of the
  // spin.
  ASSERT_TRUE(scene.runUntil([&] { return game.gameState.barrierThatIsRemovedByHero.isNull(); }, 120));
  EXPECT_FALSE(barrier->isVisible());
  EXPECT_FALSE(physicsOf(game)->isActive(barrier->body()));
  // The absolute value accepts a spin in either direction.
  EXPECT_GT(std::fabs(hero->rotation() - rotation), 3) << "spun while it dissolved";
}

TEST(TrapButtons, AHeroButtonIgnoresTheBrotherAndAResetButtonLetsItActAgain) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(playAwake(scene, 4, 1));
  // The eyes stand in for two buttons: frames 1 and 2 are all a button needs.
  KPSprite* button = spriteOf(game.gameState.brotherEyeAnim);
  KPSprite* reset = spriteOf(game.gameState.heroEyeAnim);
  for (KPSprite* b : {button, reset}) {
    // The eyes animate on their own. Without the observer and with the animation paused, the frame
    // changes only when a button is pressed or reset: 1 is up, 2 is pressed.
    b->removeAnimationHasChangedFrameObserver();
    b->pauseAnimation();
    b->setAnimationFrame(1);
  }
  auto actions = std::make_unique<KPTrapButton>();
  actions->forHero = true;
  actions->setAutoRotation = 2;
  button->kpUserCustomInfo = std::move(actions);
  auto resetting = std::make_unique<KPTrapButton>();
  resetting->forHero = true;
  resetting->resetTrapButtons = {button->uniqueName()};
  reset->kpUserCustomInfo = std::move(resetting);
  game.appState.levelAutoRotation = 0;

  // The button fills both places in the event; the Who argument tells the handler who is touching
  // it.
  trapButtonCollision(game, Who::brother, began(button, button));
  EXPECT_EQ(button->currentAnimationFrame(), 1) << "the brother cannot press a hero's button";
  EXPECT_EQ(game.appState.levelAutoRotation, 0);
  trapButtonCollision(game, Who::hero, began(button, button));
  EXPECT_EQ(button->currentAnimationFrame(), 2);
  EXPECT_EQ(game.appState.levelAutoRotation, 2);
  // Cleared before each further touch, so that a 2 can come only from the actions running again.
  game.appState.levelAutoRotation = 0;
  trapButtonCollision(game, Who::hero, began(button, button));
  EXPECT_EQ(game.appState.levelAutoRotation, 0) << "a pressed button ignores touches";
  trapButtonCollision(game, Who::hero, began(reset, reset));
  EXPECT_EQ(button->currentAnimationFrame(), 1);
  trapButtonCollision(game, Who::hero, began(button, button));
  EXPECT_EQ(game.appState.levelAutoRotation, 2) << "pressed again, it repeats its actions";
}

TEST(Ghosts, AGhostTurnsHoldsItsTargetWhileTheHeroIsInAPortalThenChasesAndKillsHim) {
  GameplayScene scene;
  GameContext& game = scene.game;
  ASSERT_TRUE(playAwake(scene, 4, 1));
  platform::PhysicsWorld& world = *physicsOf(game);
  // The brother, out of play, becomes a floating ghost that hunts the hero.
  KPSprite* ghost = spriteOf(game.levelObjects.myBrotherBlob->sprite);
  // The brother leaves play before his sprite becomes the ghost.
  game.gameState.brotherInGame = false;
  ghost->kpTag = HOSTILE;
  auto record = std::make_unique<KPMassiveGhost>();
  record->isGhost = record->gravityOff = true;
  record->ghostSpeed = 500;
  record->doRotation = 4;
  ghost->kpUserCustomInfo = std::move(record);
  world.setGravityScale(ghost->body(), 0);
  const platform::Vec2 at{static_cast<float>(ghost->x()), static_cast<float>(ghost->y())};
  // The joint pulls the ghost towards its target, which starts at the ghost's own place, so there
  // is no pull until moveGhosts sets a new one.
  const platform::JointId joint = world.createJoint(
      platform::TouchJointDef{.body = ghost->body(), .target = at, .maxForce = 100, .dampingRatio = 1});
  game.levelObjects.ghostTable.push_back({.sprite = ghost->handle(), .tempJoint = joint});

  KPSprite* hero = heroSprite(game);
  hero->setPosition(ghost->x() - 30, ghost->y());  // on the ghost's side of the battery's post
  game.gameState.doPortalAnimation = true;
  const double rotation = ghost->rotation();
  // Called directly with no physics step between, so the rotation grows by exactly the 4 degrees
  // of one call.
  moveGhosts(game);
  EXPECT_NEAR(ghost->rotation(), rotation + 4, 1e-9);
  EXPECT_EQ(world.jointInfo(joint).target.x, at.x) << "the target stays while the hero is in transit";
  game.gameState.doPortalAnimation = false;
  moveGhosts(game);
  // A single call puts the target on the hero. The joint stores floats, hence the wider tolerance.
  EXPECT_NEAR(world.jointInfo(joint).target.x, hero->x(), 1e-3);
  EXPECT_NEAR(world.jointInfo(joint).target.y, hero->y(), 1e-3);
  // No collision handler is called here: the ghost has to reach the hero through the physics,
  // within 600 frames.
  EXPECT_TRUE(scene.runUntil([&] { return game.gameState.heroIsDead; }, 600)) << "caught and killed";
}

}  // namespace
