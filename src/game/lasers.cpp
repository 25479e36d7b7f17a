/*
 * Drives the lasers from two sides. runLaserCycles counts frame time and decides when a beam
 * starts or ends, while the animation reports through laserAnimNotifier when the beam becomes
 * solid and when it has to loop. laserTable holds the phase and the times. switchLaserOn and
 * switchLaserOff write into that table, so the cycle carries on from the state they leave.
 */
#include "game/lasers.h"

#include "game/characters.h"
#include "game/game_access.h"
#include "loader/kappel_loader.h"

namespace {

constexpr double kNotifLaserSolid = 666, kNotifLaserLoop = 33;
constexpr int kFirstDeadlyFrame = 32, kHitFrame = 36;
constexpr double kSwitchedOffDelay = 5'000'000;

LevelLaser* laserRecord(GameContext& game, const KPSprite& laser) {
  for (LevelLaser& record : game.levelObjects.laserTable)
    if (record.sprite == laser.handle()) return &record;
  return nullptr;
}

void beam(KPSprite& laser) {
  laser.setAnimationFrame(2);
  laser.playAnimation();
}

void rest(GameContext& game, KPSprite& laser) {
  laser.setAnimationFrame(1);
  laser.pauseAnimation();
  if (platform::PhysicsWorld* world = physicsOf(game)) world->setSensor(laser.body(), true);
}

}  // namespace

void prepareLasers(GameContext& game) {
  LevelObjects& level = game.levelObjects;
  platform::PhysicsWorld* world = physicsOf(game);
  for (KPSprite* laser : level.levelLoader->spritesWithTag(LASER)) {
    LevelLaser record{.sprite = laser->handle()};
    if (const auto* parameters = dynamic_cast<const KPLaserParameter*>(laser->userInfo())) {
      record.delayTime = parameters->delayTime;
      record.beamTime = parameters->beamTime;
      record.chargeTime = parameters->chargeTime;
    }
    // The observer holds a reference to game and stays on the sprite until releaseLasers takes it
    // off, which unloadLevel does before it releases the loader.
    laser->setAnimationHasChangedFrameObserver([&game](const platform::Event& event) {
      laserAnimNotifier(game, event);
      return false;
    });
    if (world) world->setSensor(laser->body(), true);
    level.laserTable.push_back(record);
  }
}

void laserAnimNotifier(GameContext& game, const platform::Event& event) {
  KPSprite* laser = spriteOf(event.object);
  if (!laser || !event.userInfo) return;
  auto value = event.userInfo->find("KPNotifLaserLoop");
  if (value == event.userInfo->end() || !std::holds_alternative<double>(value->second)) return;
  const double mark = std::get<double>(value->second);
  if (mark == kNotifLaserLoop) {
    laser->setAnimationFrame(static_cast<int>(kNotifLaserLoop));
  } else if (mark == kNotifLaserSolid) {
    if (platform::PhysicsWorld* world = physicsOf(game)) world->setSensor(laser->body(), false);
  }
}

void runLaserCycles(GameContext& game, double elapsedMs) {
  for (LevelLaser& laser : game.levelObjects.laserTable) {
    KPSprite* sprite = spriteOf(laser.sprite);
    if (!sprite) continue;
    laser.elapsedTime += elapsedMs;
    // The cycle does not come back to phase 1: its end leads to 2, and from then on 2 and 3
    // alternate. With a delay of 1000 and frames of 16 ms, the 63rd frame reaches 1008 and starts
    // the beam, and the count begins again at 0.
    const double threshold = laser.laserPhase == 1   ? laser.delayTime
                             : laser.laserPhase == 2 ? laser.beamTime
                                                     : laser.chargeTime;
    if (laser.elapsedTime < threshold) continue;
    laser.elapsedTime = 0;
    if (laser.laserPhase == 2) {
      laser.laserPhase = 3;
      rest(game, *sprite);
    } else {
      laser.laserPhase = 2;
      beam(*sprite);
    }
  }
}

void switchLaserOn(GameContext& game, KPSprite& laser) {
  if (LevelLaser* record = laserRecord(game, laser)) {
    record->laserPhase = 2;
    record->elapsedTime = 0;
  }
  beam(laser);
}

void switchLaserOff(GameContext& game, KPSprite& laser) {
  if (LevelLaser* record = laserRecord(game, laser)) {
    record->laserPhase = 1;
    record->elapsedTime = 0;
    // 5,000,000 ms is about 83 minutes. The laser's own delay is lost, which does not matter to
    // switchLaserOn, since that goes straight to phase 2.
    record->delayTime = kSwitchedOffDelay;
  }
  rest(game, laser);
}

void characterLaserCollision(GameContext& game, Who who, const KPCollisionEvent& event) {
  Character c = character(game, who);
  if (!characterIsAwake(game, who) || c.isDead) return;
  auto* laser = dynamic_cast<KPSprite*>(event.spriteB);
  if (!laser || laser->currentAnimationFrame() < kFirstDeadlyFrame) return;
  laser->setAnimationFrame(kHitFrame);
  // Set before the hostile route runs, so that a further contact with a laser returns at the check
  // above.
  c.isDead = true;
  characterHostileCollision(game, who);
}

void releaseLasers(GameContext& game) {
  for (const LevelLaser& laser : game.levelObjects.laserTable)
    if (KPSprite* sprite = spriteOf(laser.sprite)) sprite->removeAnimationHasChangedFrameObserver();
}
