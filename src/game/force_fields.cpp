/*
 * Contact events record which field a character is in and at what angle; the per-frame push reads
 * that record and sets his body's velocity. The record is kept per character, so both can be
 * pushed at once. One number holds both state and angle: 0 is outside, 1000 plus the field's
 * rotation is inside.
 */
#include "game/force_fields.h"

#include <cmath>
#include <numbers>

#include "game/characters.h"
#include "game/element_support.h"
#include "game/game_access.h"

namespace {

// The 1000 keeps ordinary rotations apart from outside: an unturned field is stored as 1000, one
// at -90 as 910.
constexpr double kOutside = 0, kEntered = 1000, kMagneticSpeed = 20, kSpeedFactor = 5;

double& fieldDir(GameContext& game, Who who) {
  return who == Who::hero ? game.gameState.forceFieldDir : game.gameState.brotherForceFieldDir;
}
platform::ObjectHandle& touchedField(GameContext& game, Who who) {
  return who == Who::hero ? game.gameState.touchedForceField : game.gameState.brotherTouchedForceField;
}

}  // namespace

void characterForceFieldCollision(GameContext& game, Who who, const KPCollisionEvent& event) {
  if (!characterIsAwake(game, who) || !event.spriteB) return;
  if (contactBegan(event)) {
    fieldDir(game, who) = kEntered + event.spriteB->rotation();
    touchedField(game, who) = event.spriteB->handle();
  } else if (event.phase == "ended") {
    // The handle is left as it was; it is not read while the direction says outside.
    fieldDir(game, who) = kOutside;
  }
}

void pushCharactersInForceFields(GameContext& game) {
  platform::PhysicsWorld* world = physicsOf(game);
  if (!world) return;
  for (Who who : kBothCharacters) {
    const Character c = character(game, who);
    const double dir = fieldDir(game, who);
    KPSprite* body = characterSprite(game, who);
    if (dir <= kOutside || c.buttonDown || !body) continue;
    const auto* field = dynamic_cast<const KPForceField*>(
        spriteOf(touchedField(game, who)) ? spriteOf(touchedField(game, who))->userInfo() : nullptr);
    if (!field) continue;
    // Rotation 0 gives -90 degrees and so (0, -1), up the screen since y grows downward; rotation
    // 90 gives (1, 0), to the right.
    const double psi = (dir - kEntered - 90) * std::numbers::pi / 180;
    const platform::Vec2 along{static_cast<float>(std::cos(psi)), static_cast<float>(std::sin(psi))};
    if (field->magnetic) {
      world->setLinearVelocity(
          body->body(), {static_cast<float>(kMagneticSpeed) * along.x, static_cast<float>(kMagneticSpeed) * along.y});
    } else {
      // The present velocity is kept, so this push builds up over frames, while the magnetic
      // branch replaces it.
      const platform::Vec2 v = world->linearVelocity(body->body());
      const auto push = static_cast<float>(field->speed * kSpeedFactor);
      world->setLinearVelocity(body->body(), {v.x + push * along.x, v.y + push * along.y});
    }
  }
}
