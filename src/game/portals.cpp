/*
 * Carries a character from one portal to its target in three stages that share a PortalTransit
 * record in gameState. The contact handler computes the whole journey with portalEntry and stores
 * it, a delayed call parks the character and places the two swirls, and runPortalTransits advances
 * the frames until endTransit puts the character back. The inPortalTransit flag ties the stages
 * together: it is set at contact, blocks further portal contacts, and is cleared at the exit.
 */
#include "game/portals.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/characters.h"
#include "game/element_support.h"
#include "game/game_access.h"
#include "platform/runtime/easing.h"

namespace {

// The measures that differ between the two characters: parking places, timings in seconds, swirl
// frames and exit distance. Hero and brother have separate parking places, so both can be in
// transit at once without meeting there.
struct PortalConstants {
  double parkX, parkY;
  double centringSeconds;
  double startFrameBase;
  int lastSwirlFrame;
  double appearDistance;
  double eyeFadeSeconds;
  int eyeFrame;
  double swirlParkX;
};
const PortalConstants& constants(Who who) {
  static const PortalConstants hero{-4000, -4000, 0.2, 17, 14, 16, 0.3, 96, -3000};
  static const PortalConstants brother{-6000, -6000, 0.15, 14, 11, 13, 0.25, 98, -5000};
  return who == Who::hero ? hero : brother;
}

constexpr double kSlowest = 50, kFastest = 300;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }
double degrees(double radians) { return radians * 180 / std::numbers::pi; }

GameState::PortalTransit& transit(GameContext& game, Who who) {
  return who == Who::hero ? game.gameState.heroPortal : game.gameState.brotherPortal;
}
const std::string& swirlIn(GameContext& game, Who who) {
  return who == Who::hero ? game.gameState.portalAnimIn : game.gameState.portalBrotherAnimIn;
}
const std::string& swirlOut(GameContext& game, Who who) {
  return who == Who::hero ? game.gameState.portalAnimOut : game.gameState.portalBrotherAnimOut;
}

// Out of the world, parked far away, until the swirl has run.
void parkCharacter(GameContext& game, Who who) {
  const PortalConstants& k = constants(who);
  const Character c = character(game, who);
  platform::PhysicsWorld* world = physicsOf(game);
  // Hides one sprite and, if it has a body, takes that body out of the simulation. Gravity and
  // both velocities are zeroed as well, and endTransit has to restore them.
  const auto park = [&](KPSprite* sprite) {
    if (!sprite) return;
    sprite->setPosition(k.parkX, k.parkY);
    sprite->setVisible(false);
    if (!world || sprite->body().isNull()) return;
    world->setActive(sprite->body(), false);
    world->setGravityScale(sprite->body(), 0);
    world->setAngularVelocity(sprite->body(), 0);
    world->setLinearVelocity(sprite->body(), {0, 0});
  };
  park(characterSprite(game, who));
  KPSprite* eye = spriteOf(c.eyeAnim);
  if (eye) eye->pauseAnimation();
  park(eye);
  GameState::PortalTransit& t = transit(game, who);
  if (KPSprite* in = levelSprite(game, swirlIn(game, who))) {
    in->setPosition(t.animInTmpX, t.animInTmpY);
    in->setRotation(t.animInTmpRotation);
    in->setVisible(true);
    // The entry swirl slides from the point where the character met the portal to the portal's
    // centre. The tween handle is kept so that endTransit can stop it.
    t.centerTween = tweenObject(game, in->handle(), k.centringSeconds, {.x = t.collisionX, .y = t.collisionY},
                                {.ease = platform::easing::outQuad});
  }
  if (KPSprite* out = levelSprite(game, swirlOut(game, who))) {
    out->setPosition(t.animOutTmpX, t.animOutTmpY);
    out->setRotation(t.animOutTmpRotation);
    out->setVisible(true);
  }
}

void endTransit(GameContext& game, Who who) {
  const PortalConstants& k = constants(who);
  Character c = character(game, who);
  GameState::PortalTransit& t = transit(game, who);
  platform::PhysicsWorld* world = physicsOf(game);
  KPSprite* out = levelSprite(game, swirlOut(game, who));
  // The exit is measured from where the out swirl stands now; the place stored at contact serves
  // only when that sprite is gone.
  const double x = (out ? out->x() : t.animOutTmpX) + t.appearX;
  const double y = (out ? out->y() : t.animOutTmpY) + t.appearY;
  const platform::Vec2 velocity{static_cast<float>(t.appearVX), static_cast<float>(t.appearVY)};
  // Undoes the parking for one sprite. Body and eye get the same place and velocity, so they leave
  // the portal together.
  const auto appear = [&](KPSprite* sprite, double gravityScale) {
    if (!sprite) return;
    sprite->setPosition(x, y);
    sprite->setVisible(true);
    if (!world || sprite->body().isNull()) return;
    world->setActive(sprite->body(), true);
    world->setGravityScale(sprite->body(), static_cast<float>(gravityScale));
    world->setAngularVelocity(sprite->body(), 0);
    world->setLinearVelocity(sprite->body(), velocity);
  };
  appear(characterSprite(game, who), 1);
  // A tween still running would pull the entry swirl back to the portal after it has been parked
  // below.
  pauseTween(game, t.centerTween);
  for (KPSprite* swirl : {levelSprite(game, swirlIn(game, who)), out}) {
    if (!swirl) continue;
    swirl->setAnimationFrame(1);
    swirl->setX(k.swirlParkX);
    swirl->setVisible(false);
  }
  if (KPSprite* eye = spriteOf(c.eyeAnim)) {
    // Made transparent before appear() shows the eye, so it fades in instead of flashing up at
    // full strength.
    eye->setAlpha(0);
    tweenObject(game, eye->handle(), k.eyeFadeSeconds, {.alpha = 1}, {.ease = platform::easing::outQuad});
    eye->setAnimationFrame(k.eyeFrame);
    eye->playAnimation();
    appear(eye, 1);
  }
  c.inPortalTransit = false;
}

}  // namespace

PortalEntry portalEntry(Who who, PortalPose character, double speed, PortalPose portal, PortalPose target) {
  const PortalConstants& k = constants(who);
  PortalEntry e;
  const double r = portal.rotation;
  // The bearing grows from the portal's own upward direction: for an unturned portal a character
  // straight to the right gives 90 + 0 = 90, one straight to the left 90 + 180 = 270. Up to 180 is
  // one side of the portal, above 180 the other.
  double alpha = 90 + degrees(std::atan2(character.y - portal.y, character.x - portal.x)) - r;
  if (alpha < 0) alpha += 360;
  if (alpha >= 360) alpha -= 360;
  // A character exactly in line with the face is nudged off it, so that he belongs clearly to one
  // side; 180 becomes 180.1 and counts as the far side.
  if (alpha == 0) alpha = 0.1;
  if (alpha == 180) alpha = 180.1;
  e.alpha = alpha;
  const double d = std::hypot(character.x - portal.x, character.y - portal.y);
  // The branches below fold the bearing into 0 to 90 first, then give q its sign. With d = 20,
  // bearings of 30 and 150 both have p = 10, but q is 17.3 for the first and -17.3 for the second.
  const auto across = [d](double angle) { return d * std::cos(radians(90 - angle)); };
  const auto along = [d](double p) { return std::sqrt(std::max(0.0, d * d - p * p)); };
  if (alpha < 90) {
    e.p = across(alpha), e.q = along(e.p);
  } else if (alpha == 90) {
    e.p = d, e.q = 0;
  } else if (alpha < 180) {
    e.p = across(180 - alpha), e.q = -along(e.p);
  } else if (alpha < 270) {
    e.p = across(alpha - 180), e.q = -along(e.p);
  } else if (alpha == 270) {
    e.p = d, e.q = 0;
  } else {
    e.p = across(360 - alpha), e.q = along(e.p);
  }
  // Moves q along the portal's face, dropping the distance p. For an unturned portal x stays the
  // portal's and y becomes portal.y - q.
  e.inX = portal.x + e.q * std::cos(radians(90 - r));
  e.inY = portal.y - e.q * std::sin(radians(90 - r));
  e.inRotation = alpha <= 180 ? r + 90 : r + 270;
  // The nearer the character already is to the face, the later the swirl starts: for the hero p =
  // 10 gives 17 - 10 = frame 7, p of 16 or more gives frame 1, and p below 4 gives frame 14.
  e.startFrame = std::clamp(k.startFrameBase - std::floor(e.p), 1.0, static_cast<double>(k.lastSwirlFrame));
  e.velocity = speed;
  if (speed <= kSlowest) {
    e.swirlSpeed = 0.5, e.velocity = kSlowest;
  } else if (speed > kFastest) {
    e.swirlSpeed = 2, e.velocity = kFastest;
  } else {
    // Frames advanced per call, rising with speed from 0.5 to about 2: a speed of 216 gives 166 /
    // 166 + 0.5 = 1.5.
    e.swirlSpeed = (speed - kSlowest) / 166 + 0.5;
  }
  const double R = target.rotation;
  // Keeps the direction of travel: entering an unturned portal from the right (bearing up to 180)
  // leads out at 180 degrees, to the left of an unturned target, with the velocity pointing the
  // same way.
  const double outward = alpha <= 180 ? R + 180 : R;
  e.outRotation = alpha <= 180 ? R + 270 : R + 90;
  e.appearX = k.appearDistance * std::cos(radians(outward));
  e.appearY = k.appearDistance * std::sin(radians(outward));
  e.appearVX = e.velocity * std::cos(radians(outward));
  e.appearVY = e.velocity * std::sin(radians(outward));
  return e;
}

void characterPortalCollision(GameContext& game, Who who, const KPCollisionEvent& event) {
  Character c = character(game, who);
  if (!characterIsAwake(game, who) || !contactBegan(event) || c.inPortalTransit) return;
  auto* portal = dynamic_cast<KPSprite*>(event.spriteB);
  KPSprite* body = characterSprite(game, who);
  const auto* record = portal ? dynamic_cast<const KPTargetPortal*>(portal->userInfo()) : nullptr;
  // A portal without a target record, or whose target sprite cannot be found, leaves the character
  // untouched.
  KPSprite* target = record ? levelSprite(game, record->portalSprite) : nullptr;
  platform::PhysicsWorld* world = physicsOf(game);
  if (!body || !target || !world) return;
  const platform::Vec2 v = world->linearVelocity(body->body());
  const PortalEntry e =
      portalEntry(who, {body->x(), body->y(), body->rotation()}, std::hypot(v.x, v.y),
                  {portal->x(), portal->y(), portal->rotation()}, {target->x(), target->y(), target->rotation()});
  // Everything the later stages need is stored now, because parking moves the body away and zeroes
  // its velocity.
  GameState::PortalTransit& t = transit(game, who);
  t.velocity = e.velocity;
  t.collisionX = portal->x(), t.collisionY = portal->y();
  t.animInTmpX = e.inX, t.animInTmpY = e.inY, t.animInTmpRotation = e.inRotation;
  t.animOutTmpX = target->x(), t.animOutTmpY = target->y(), t.animOutTmpRotation = e.outRotation;
  t.animFrame = e.startFrame, t.animSpeed = e.swirlSpeed;
  t.appearX = e.appearX, t.appearY = e.appearY, t.appearVX = e.appearVX, t.appearVY = e.appearVY;
  c.inPortalTransit = true;
  afterInAttempt(game, 1, [&game, who] {
    // The flag is read again because the transit may have ended before this call runs; parking
    // then would strand the character.
    if (character(game, who).inPortalTransit) parkCharacter(game, who);
  });
}

void runPortalTransits(GameContext& game) {
  for (Who who : kBothCharacters) {
    Character c = character(game, who);
    // While the character's button is down his transit stands still: the swirl holds its frame and
    // he stays out of the level until it is released.
    if (!c.inPortalTransit || c.buttonDown) continue;
    GameState::PortalTransit& t = transit(game, who);
    const int frame = static_cast<int>(std::floor(t.animFrame));
    // animFrame is fractional and rounded down for display. A hero starting at 7 with speed 1.5
    // shows 7, 8, 10, 11, 13 and 14; the next value, 16, is past his last frame and ends the
    // transit.
    if (frame <= constants(who).lastSwirlFrame) {
      for (const std::string& name : {swirlIn(game, who), swirlOut(game, who)})
        if (KPSprite* swirl = levelSprite(game, name)) swirl->setAnimationFrame(frame);
      t.animFrame += t.animSpeed;
    } else {
      endTransit(game, who);
    }
  }
}
