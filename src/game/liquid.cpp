/*
 * Pours the level's liquid sprites into one particle system and draws it through a snapshot
 * inserted as the first child of the main layer. createLevelLiquid leaves the handles of the
 * system, the snapshot and its group in gameState, and the redraw, the deadly check and the
 * removal find them there. Without liquid the handles stay null and those calls have nothing to
 * act on.
 */
#include "game/liquid.h"

#include "game/characters.h"
#include "game/element_support.h"
#include "game/game_access.h"
#include "loader/kappel_loader.h"
#include "loader/kp_layer.h"
#include "platform/display/group.h"
#include "platform/display/snapshot.h"
#include "platform/liquid/fluid.h"
#include "platform/liquid/fluid_draw.h"

namespace {

constexpr const char* kParticleImage = "images/particles/LiquidFunParticle.png";

// Filtered liquid is tinted much darker, 0.1 grey instead of 0.7. The deadly test comes first, so
// deadly liquid keeps full white whatever the second argument says.
platform::ParticleColor liquidColor(bool deadly, bool filtered) {
  if (deadly) return {1, 1, 1, 1};
  return filtered ? platform::ParticleColor{0.1f, 0.1f, 0.1f, 0.95f} : platform::ParticleColor{0.7f, 0.7f, 0.7f, 0.95f};
}

}  // namespace

void createLevelLiquid(GameContext& game) {
  LevelObjects& level = game.levelObjects;
  GameState& state = game.gameState;
  // Cleared before the early return below, so a level without liquid does not keep the handle of
  // an earlier snapshot.
  state.snapshot = {};
  level.liquidFunTable.reset();
  std::vector<KPSprite*> sprites = level.levelLoader->spritesWithTag(LIQUID_FUN);
  bool deadly = false;
  if (sprites.empty()) {
    sprites = level.levelLoader->spritesWithTag(LIQUID_DEATH);
    deadly = true;
  }
  auto* layer = platform::resolveAs<platform::Group>(level.levelMainLayer);
  platform::PhysicsWorld* world = physicsOf(game);
  if (sprites.empty() || !layer || !world) return;
  state.liquidType = deadly ? "LIQUID_DEATH" : "LIQUID_FUN";
  level.liquidFunTable.emplace();
  for (KPSprite* sprite : sprites) level.liquidFunTable->push_back(sprite->handle());

  const bool filtered = !deadly && state.useSnapshotFilters;
  auto& snapshot = static_cast<platform::Snapshot&>(layer->insert(0, std::make_unique<platform::Snapshot>(360, 360)));
  snapshot.setFilter(filtered ? platform::SnapshotFilter::sobel : platform::SnapshotFilter::none);
  snapshot.setAlpha(deadly ? 0.7 : 0.5);
  // The two offsets add up to 32 - 160 = -128 on each axis, the same shift the level's other
  // direct children have; change them together or the liquid is drawn beside its walls.
  snapshot.setPosition(32, 32);
  snapshot.group().setPosition(-160, -160);
  state.snapshot = snapshot.handle();
  state.snapshotGroup = snapshot.group().handle();

  state.liquidFunParticleSystem = world->createParticleSystem({.radius = 3, .strictContactCheck = true});
  platform::ParticleSystem* system = world->particleSystem(state.liquidFunParticleSystem);
  if (!system) return;
  const platform::ParticleColor color = liquidColor(deadly, filtered);
  for (KPSprite* sprite : sprites) {
    const auto* record = dynamic_cast<const KPLiquidFun*>(sprite->userInfo());
    // A sprite without a usable record pours nothing, although its handle is already in
    // liquidFunTable. A record with both shape flags set counts as a box.
    if (!record || (!record->isBox && !record->isCircle)) continue;
    platform::ParticleGroupSettings group{
        .shape = record->isBox ? platform::ParticleShape::box : platform::ParticleShape::circle,
        .position = {static_cast<float>(sprite->x()), static_cast<float>(sprite->y())},
        .width = static_cast<float>(record->width),
        .height = static_cast<float>(record->height),
        .radius = static_cast<float>(record->radius),
        .flags = platform::particleTensile,
        .color = color,
    };
    system->createGroup(group);
  }
  state.liquidParticleImages = std::make_shared<platform::ParticleImages>(*world, state.liquidFunParticleSystem,
                                                                          snapshot.group(), kParticleImage, 4);
}

void redrawLevelLiquid(GameContext& game) {
  if (auto* snapshot = platform::resolveAs<platform::Snapshot>(game.gameState.snapshot)) snapshot->invalidate();
}

// The images go first because they were built on both the particle system and the snapshot's
// group. The handles are nulled at the end, so a repeated call does not remove the system twice.
void removeLevelLiquid(GameContext& game) {
  GameState& state = game.gameState;
  state.liquidParticleImages.reset();
  if (platform::PhysicsWorld* world = physicsOf(game); world && !state.liquidFunParticleSystem.isNull())
    world->removeParticleSystem(state.liquidFunParticleSystem);
  state.liquidFunParticleSystem = {};
  if (platform::DisplayObject* snapshot = objectOf(state.snapshot)) snapshot->removeSelf();
  state.snapshot = state.snapshotGroup = {};
}

void killInDeadlyLiquid(GameContext& game) {
  // The type string is not reset for a level without liquid and may be left from an earlier one,
  // so the snapshot has to exist as well.
  if (game.gameState.liquidType != "LIQUID_DEATH" || !objectOf(game.gameState.snapshot)) return;
  platform::PhysicsWorld* world = physicsOf(game);
  platform::ParticleSystem* liquid = world ? world->particleSystem(game.gameState.liquidFunParticleSystem) : nullptr;
  if (!liquid) return;
  for (Who who : kBothCharacters) {
    const Character c = character(game, who);
    KPSprite* body = characterSprite(game, who);
    if (!c.inGame || c.isDead || !body) continue;
    const auto half = static_cast<float>(who == Who::hero ? 16 : 14);
    const platform::Vec2 at{static_cast<float>(body->x()), static_cast<float>(body->y())};
    // The test area is a square, not a circle: a hero at (100, 80) is checked from (84, 64) to
    // (116, 96).
    if (liquid->countInBox({at.x - half, at.y - half}, {at.x + half, at.y + half}) > 0)
      characterHostileCollision(game, who);
  }
}
