/*
 * Turns button presses, contacts and frame ticks into what the two brothers do. A press switches
 * between holdCharacter and releaseCharacter; a hold then depends on holdStilledCharacters, which
 * zeroes the velocity each frame while buttonDown is set. A death runs from
 * characterHostileCollision through blowUp and startExplosion to two delayed calls, one for the
 * other brother and one for the end of the attempt. The start counter raised by
 * holdCharactersAtStart gates deaths directly and other rules through characterIsAwake.
 */
#include "game/characters.h"

#include "app/delayed_call.h"
#include "game/game_access.h"
#include "game/game_ui.h"
#include "game/level_end.h"
#include "platform/display/group.h"
#include "platform/physics/physics_joints.h"
#include "platform/runtime/console.h"
#include "platform/text/text.h"

namespace {

constexpr int kStartHoldFrames = 10;
constexpr int kChargedPairFrames = 30;

double layerAngle(const GameContext& game) {
  const platform::DisplayObject* layer = objectOf(game.levelObjects.levelMainLayer);
  return layer ? layer->rotation() : 0;
}

KPSprite* bodyOf(const Character& c) { return c.body ? spriteOf(c.body->sprite) : nullptr; }

// Velocity zero for the body and its eye.
void stopCharacter(GameContext& game, const Character& c) {
  platform::PhysicsWorld* world = physicsOf(game);
  if (!world) return;
  // The eye has a body of its own, so stopping just the character's body would let the eye drift
  // off.
  for (KPSprite* s : {bodyOf(c), spriteOf(c.eyeAnim)})
    if (s) world->setLinearVelocity(s->body(), {0, 0});
}

bool pinsHeldCharacters(const GameContext& game) {
  // World 1 and level 20 of world 3 add a joint to the hold; elsewhere zero gravity and the
  // per-frame stop do the work alone.
  return game.currentWorld == 1 || (game.currentWorld == 3 && game.appState.loadedLevelNumber == 20);
}

void holdCharacter(GameContext& game, Character& c) {
  c.pressesLeft -= 1;
  if (auto* text = platform::resolveAs<platform::Text>(c.buttonText)) text->setText(std::to_string(c.pressesLeft));
  c.buttonDown = true;
  if (platform::DisplayObject* up = objectOf(c.buttonUP)) up->setAlpha(0.1);
  if (platform::DisplayObject* down = objectOf(c.buttonDOWN)) down->setAlpha(1);
  if (platform::DisplayObject* overlay = objectOf(c.buttonOverlay)) {
    // An overlay tween left from an earlier hold must end before the values are reset, or it could
    // go on writing over them.
    cancelTween(game, c.buttonOverlayTween);
    overlay->setAlpha(0);
    overlay->setRotation(0);
    overlay->setScale(1, 1);
    overlay->setVisible(true);
    c.buttonOverlayTween = tweenObject(
        game, c.buttonOverlay, 0.4, {.rotation = c.traits.overlayRotation, .alpha = 1, .xScale = 1.02, .yScale = 1.02},
        {.ease = platform::easing::linear, .repeatCount = 0, .reflect = true});
  }
  KPSprite* body = bodyOf(c);
  platform::PhysicsWorld* world = physicsOf(game);
  if (body && world) {
    // Without this, gravity would give the body new speed between the per-frame stops.
    world->setGravityScale(body->body(), 0);
    world->setAngularVelocity(body->body(), 0);
    world->setLinearVelocity(body->body(), {0, 0});
  }
  if (KPSprite* eye = spriteOf(c.eyeAnim)) {
    eye->setAnimationFrame(c.traits.heldEyeFrame);
    eye->pauseAnimation();
  }
  if (body && world && pinsHeldCharacters(game)) {
    const platform::Vec2 at{static_cast<float>(body->x()), static_cast<float>(body->y())};
    c.touchJoint = world->createJoint(platform::TouchJointDef{
        .body = body->body(),
        .target = at,
        .maxForce = 1000 * world->mass(body->body()),
        .frequency = 10,
        .dampingRatio = 1,
    });
  }
}

void releaseCharacter(GameContext& game, Character& c) {
  c.buttonDown = false;
  if (platform::DisplayObject* up = objectOf(c.buttonUP)) up->setAlpha(1);
  if (platform::DisplayObject* down = objectOf(c.buttonDOWN)) down->setAlpha(0);
  // Paused, not cancelled; the id is kept and the next hold cancels it.
  pauseTween(game, c.buttonOverlayTween);
  if (platform::DisplayObject* overlay = objectOf(c.buttonOverlay)) {
    overlay->setAlpha(0);
    overlay->setVisible(false);
  }
  // A portal transit gives the weight back itself when it ends.
  KPSprite* body = bodyOf(c);
  if (platform::PhysicsWorld* world = physicsOf(game); body && world && !c.inPortalTransit)
    world->setGravityScale(body->body(), 1);
  if (KPSprite* eye = spriteOf(c.eyeAnim)) {
    eye->setAnimationFrame(1);
    eye->playAnimation();
  }
  // The button goes at the release and not at the last press, because the player still needs it to
  // let go.
  if (c.pressesLeft <= 0) hideGameUIStilloButton(game, c.who);
  removeHoldJoint(game, c);
}

// Hides the body and eye, makes the body pass through everything, and shows the explosion
// sprite at the given point with the character's scale.
platform::Point blowUp(GameContext& game, Character& c, std::optional<platform::Point> at = {}) {
  KPSprite* body = bodyOf(c);
  const platform::Point point = at ? *at : screenPosition(body ? body->handle() : platform::ObjectHandle{});
  // The explosion follows the body's current scale, or 1 when there is no body.
  const double scale = (body ? body->xScale() : 1) * c.traits.explosionScale;
  if (body) {
    body->setVisible(false);
    if (platform::PhysicsWorld* world = physicsOf(game)) world->setSensor(body->body(), true);
  }
  if (platform::DisplayObject* eye = objectOf(c.eyeAnim)) eye->setVisible(false);
  if (KPSprite* explosion = spriteOf(c.explodingEye)) {
    explosion->setVisible(true);
    explosion->setPosition(point.x, point.y);
    explosion->setScale(scale, scale);
    explosion->setAlpha(1);
    explosion->toFront();
  }
  // Callers start their burst emitter at this same point.
  return point;
}

void startExplosion(GameContext& game, const Character& c, int firstFrame, double delaySeconds) {
  KPSprite* explosion = spriteOf(c.explodingEye);
  if (!explosion) return;
  explosion->setAnimationFrame(firstFrame);
  explosion->playAnimation();
  // Growth to five times the size and the fade share one tween, so a delay holds back both while
  // the frame animation already plays.
  tweenObject(game, c.explodingEye, 0.9, {.alpha = 0, .xScale = 5, .yScale = 5},
              {.delay = delaySeconds, .ease = platform::easing::outQuad});
}

}  // namespace

void removeHoldJoint(GameContext& game, Character& c) {
  if (platform::PhysicsWorld* world = physicsOf(game); world && !c.touchJoint.isNull())
    world->removeJoint(c.touchJoint);
  // Clearing the id lets release, death and the secondary explosion all call this without removing
  // a joint twice.
  c.touchJoint = {};
}

void characterAnimNotifier(GameContext& game, Who who, const platform::Event& event) {
  if (!event.userInfo) return;
  const std::string_view mark = traits(who).loopNotification;
  auto value = event.userInfo->find(mark);
  if (value == event.userInfo->end()) return;
  const bool* flag = std::get_if<bool>(&value->second);
  const double* number = std::get_if<double>(&value->second);
  // The mark counts when it is true or a non-zero number; false, 0 and values of other types are
  // ignored.
  if (!(flag && *flag) && !(number && *number != 0)) return;
  if (KPSprite* eye = spriteOf(character(game, who).eyeAnim)) eye->setAnimationFrame(1);
  platform::console(std::string(mark));
}

void stilloButtonPressed(GameContext& game, Who who) {
  Character c = character(game, who);
  // The release is tested first so that a held character can be let go with no presses left. With
  // one press left, the first press holds and brings the count to 0, the second releases and hides
  // the button, and a third does nothing.
  if (c.buttonDown)
    releaseCharacter(game, c);
  else if (c.pressesLeft >= 1)
    holdCharacter(game, c);
}

void showStilloButtonReleased(GameContext& game, Who who) {
  Character c = character(game, who);
  if (platform::DisplayObject* up = objectOf(c.buttonUP)) up->setAlpha(1);
  if (platform::DisplayObject* down = objectOf(c.buttonDOWN)) down->setAlpha(0);
}

void showChargedLines(GameContext& game, Who who) {
  Character c = character(game, who);
  KPSprite* sparks = spriteOf(c.charged);
  if (!sparks) return;
  sparks->setVisible(true);
  sparks->playAnimation();
  // The sparks are placed in screen coordinates, so the body's position is converted first.
  const platform::Point at = screenPosition(c.body ? c.body->sprite : platform::ObjectHandle{});
  sparks->setPosition(at.x, at.y);
  sparks->toFront();
}

void heroBrotherCollision(GameContext& game, platform::ContactPhase phase) {
  GameState& state = game.gameState;
  // chargedBrothersWillExplode is 0 while nothing is due and 1 or more once the pair is armed, so
  // repeated touches don't restart the count.
  if (phase != platform::ContactPhase::began || state.chargedBrothersWillExplode != 0) return;
  const auto visible = [](platform::ObjectHandle h) {
    const platform::DisplayObject* o = objectOf(h);
    return o && o->isVisible();
  };
  // The charge passes from the one whose sparks show to the other; if neither is charged, the
  // touch has no effect.
  if (visible(state.myChargedHero))
    showChargedLines(game, Who::brother);
  else if (visible(state.myChargedBrother))
    showChargedLines(game, Who::hero);
  else
    return;
  state.chargedBrothersWillExplode = 1;
}

void characterHostileCollision(GameContext& game, Who who) {
  Character c = character(game, who);
  removeHoldJoint(game, c);
  if (!c.body || c.body->levelStartEyeJumpingFixCounter < kStartHoldFrames) return;
  c.isDead = true;
  hostileCollisionCleanupStart(game);
  const platform::Point at = blowUp(game, c);
  startExplosion(game, c, 7, 0);
  startEmitterAt(game, c.traits.burstEmitter, at);
  const Who other = otherCharacter(who);
  // The two calls run in this order by their delays, 10 ms and 1200 ms. heroDied ends the attempt
  // whichever brother was hit, and other is captured by value because this function has returned
  // by then.
  performWithDelay(game, 10, [&game, other](const DelayedCallArgument&) { secondaryExplosion(game, other); });
  performWithDelay(game, 1200, [&game](const DelayedCallArgument&) { heroDied(game); });
}

void secondaryExplosion(GameContext& game, Who who) {
  Character c = character(game, who);
  // Covers levels with one character as well as a brother who has already left play; inGame is
  // cleared below, after the explosion is started.
  if (!c.inGame) return;
  removeHoldJoint(game, c);
  const platform::Point at = blowUp(game, c);
  startExplosion(game, c, 1, 0.45);
  c.inGame = false;
  startEmitterAt(game, c.traits.burstEmitter, at);
}

void holdCharactersAtStart(GameContext& game) {
  // Frames without running physics don't use up the ten held ones.
  if (!game.gameState.physicsIsRunning) return;
  platform::PhysicsWorld* world = physicsOf(game);
  for (Who who : kBothCharacters) {
    Character c = character(game, who);
    if (!c.body || c.body->levelStartEyeJumpingFixCounter >= kStartHoldFrames) continue;
    c.body->levelStartEyeJumpingFixCounter += 1;
    for (KPSprite* s : {bodyOf(c), spriteOf(c.eyeAnim)}) {
      if (!s) continue;
      // Body and eye are both put back to the start point each time, which undoes any movement the
      // physics step gave them.
      s->setPosition(c.body->startX, c.body->startY);
      if (world) world->setLinearVelocity(s->body(), {0, 0});
    }
  }
}

void holdStilledCharacters(GameContext& game) {
  // Until startTimerNow is set, both characters are stopped every frame, button or no button.
  const bool tipShown = !game.appState.startTimerNow;
  for (Who who : kBothCharacters) {
    Character c = character(game, who);
    if (c.buttonDown || tipShown) stopCharacter(game, c);
  }
}

void keepEyesUprightAndSparksOnCharacters(GameContext& game) {
  GameState& state = game.gameState;
  const double angle = layerAngle(game);
  state.myChargedBrothersCounter += 1;
  // True at counts 1, 5, 9 and so on: the sparks follow the body every frame but take a new random
  // angle on every fourth.
  const bool turnSparks = state.myChargedBrothersCounter % 4 == 1;
  for (Who who : kBothCharacters) {
    Character c = character(game, who);
    // A character spiralling away still gets its eye and sparks updated, even when it is no longer
    // in play.
    if (!c.inGame && !c.spiralsAway) continue;
    // With the layer turned by 30 degrees the eye gets -30, which cancels the tilt.
    if (platform::DisplayObject* eye = objectOf(c.eyeAnim)) eye->setRotation(-angle);
    platform::DisplayObject* sparks = objectOf(c.charged);
    if (!sparks || !sparks->isVisible() || !c.body) continue;
    const platform::Point at = screenPosition(c.body->sprite);
    sparks->setPosition(at.x, at.y);
    if (turnSparks && game.runtime) sparks->setRotation(game.runtime->random().integer(0, 359));
  }
}

void countDownChargedPair(GameContext& game) {
  GameState& state = game.gameState;
  const auto visible = [](platform::ObjectHandle h) {
    const platform::DisplayObject* o = objectOf(h);
    return o && o->isVisible();
  };
  // The count moves on only while both sets of sparks are visible.
  if (state.chargedBrothersWillExplode <= 0 || !visible(state.myChargedHero) || !visible(state.myChargedBrother))
    return;
  state.chargedBrothersWillExplode += 1;
  for (Who who : kBothCharacters) stopCharacter(game, character(game, who));
  // The touch set the count to 1, so 30 is reached on the 29th counted frame. Testing for equality
  // fires the explosion at that one count; the hero's death then brings the brother's with it.
  if (state.chargedBrothersWillExplode == kChargedPairFrames) heroHostileCollision(game);
}

bool characterIsAwake(const GameContext& game, Who who) {
  const std::optional<LevelCharacter>& body =
      who == Who::hero ? game.levelObjects.myBlob : game.levelObjects.myBrotherBlob;
  // A character without a body in this level is never awake, so rules that ask here skip it.
  return body && body->levelStartEyeJumpingFixCounter >= kStartHoldFrames;
}
