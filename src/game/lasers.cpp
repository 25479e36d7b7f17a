#include "game/lasers.h"

#include "game/game_access.h"
#include "loader/kappel_loader.h"

namespace {

constexpr double kNotifLaserSolid = 666, kNotifLaserLoop = 33;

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

void releaseLasers(GameContext& game) {
  for (const LevelLaser& laser : game.levelObjects.laserTable)
    if (KPSprite* sprite = spriteOf(laser.sprite)) sprite->removeAnimationHasChangedFrameObserver();
}
