/*
 * Counts the liquid particles destroyed inside the barrel and makes the barrel collectable once
 * enough are gone. swallowDeadlyLiquid raises the count and starts the pulse; barrelCollision
 * accepts a contact only once that pulse exists. Both share the particle total of the level, where
 * 0 means that swallowing is over.
 */
#include "game/white_barrel.h"

#include "game/element_support.h"
#include "game/game_access.h"
#include "game/trap_buttons.h"
#include "platform/liquid/fluid.h"

namespace {

constexpr double kPulseAt = 0.95, kPulseScale = 1.1, kPulseSeconds = 0.5;

// The tween id is also the mark that the barrel is ready, which barrelCollision tests. The early
// return keeps later frames from starting a second pulse on top.
void startPulse(GameContext& game) {
  GameState& state = game.gameState;
  if (state.whiteBarrelTween) return;
  const LevelObjects& level = game.levelObjects;
  state.whiteBarrelTween =
      pulseObject(game, level.whiteBarrel, kPulseSeconds, {.xScale = kPulseScale, .yScale = kPulseScale});
  state.whiteBarrelBGTween =
      pulseObject(game, level.whiteBarrelBG, kPulseSeconds, {.xScale = kPulseScale, .yScale = kPulseScale});
}

}  // namespace

void swallowDeadlyLiquid(GameContext& game) {
  LevelObjects& level = game.levelObjects;
  platform::DisplayObject* background = objectOf(level.whiteBarrelBG);
  platform::PhysicsWorld* world = physicsOf(game);
  platform::ParticleSystem* liquid = world ? world->particleSystem(game.gameState.liquidFunParticleSystem) : nullptr;
  if (!background || level.whiteBarrelParticlesInLevel <= 0 || !liquid) return;
  // The box is given by its centre, its half width and half height, and its rotation.
  level.whiteBarrelParticlesDestroyed += liquid->destroyParticlesInBox(
      {static_cast<float>(background->x()), static_cast<float>(background->y())},
      {static_cast<float>(background->width() / 2), static_cast<float>(background->height() / 2)},
      static_cast<float>(background->rotation()));
  // Uses the total before it may be set to 0 below. With 30 of 120 particles gone the alpha is
  // 0.25.
  background->setAlpha(static_cast<double>(level.whiteBarrelParticlesDestroyed) / level.whiteBarrelParticlesInLevel);
  // With 200 particles the pulse starts at 190. At 200 the total becomes 0, so later frames return
  // early, but the pulse goes on and the barrel can still be collected.
  if (level.whiteBarrelParticlesInLevel <= level.whiteBarrelParticlesDestroyed) {
    level.whiteBarrelParticlesInLevel = 0;
    startPulse(game);
  } else if (level.whiteBarrelParticlesDestroyed >= kPulseAt * level.whiteBarrelParticlesInLevel) {
    startPulse(game);
  }
}

void barrelCollision(GameContext& game, Who who, const KPCollisionEvent& event) {
  GameState& state = game.gameState;
  LevelObjects& level = game.levelObjects;
  if (!eitherCharacterAwake(game) || !contactBegan(event) || !state.whiteBarrelTween) return;
  // Ends the swallowing even if some of the liquid is left, since the barrel is now gone.
  level.whiteBarrelParticlesInLevel = 0;
  for (platform::ObjectHandle part : {level.whiteBarrel, level.whiteBarrelBG})
    if (platform::DisplayObject* object = objectOf(part)) object->setVisible(false);
  pauseTween(game, state.whiteBarrelTween);
  pauseTween(game, state.whiteBarrelBGTween);
  cancelTween(game, state.whiteBarrelTween);
  cancelTween(game, state.whiteBarrelBGTween);
  hideAndDeactivateLater(game, level.whiteBarrelBG);
  KPSprite* barrel = spriteOf(level.whiteBarrel);
  if (const auto* actions = barrel ? dynamic_cast<const KPBarrelButton*>(barrel->userInfo()) : nullptr)
    doInGameButtonLogic(game, who, barrel->handle(), *actions, false);
}
