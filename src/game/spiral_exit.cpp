/*
 * Takes a character out of play when it touches the exit spiral, then either lets the other play
 * on or ends the level. Registered contacts of both characters lead to characterSpiralCollision,
 * which clears the in-play flag and then asks whether the other is still in play. The rest hangs
 * on the tweens it starts: the end of the body's tween finishes the level, the end of the eye's
 * tween clears the mark of a character who went first.
 */
#include "game/spiral_exit.h"

#include "app/delayed_call.h"
#include "game/character_collisions.h"
#include "game/characters.h"
#include "game/game_access.h"
#include "game/game_ui.h"
#include "game/level_end.h"
#include "game/level_frame.h"
#include "game/level_timer.h"
#include "game/rotation.h"
#include "game/trap_buttons.h"
#include "loader/kappel_loader.h"
#include "loader/nodes/sprite.h"
#include "platform/physics/physics.h"

namespace {

constexpr double kDrawnInSeconds = 1;

int tagOf(Who who) { return who == Who::hero ? HERO : BROTHER; }

// Body and eye shrink into the spiral, turning once; the eye stays faintly visible.
void drawIntoSpiral(GameContext& game, const Character& c, const platform::DisplayObject& spiral,
                    std::function<void()> bodyGone, std::function<void()> eyeGone) {
  // The turn is added to the present rotation, so an object at 30 degrees ends at 390 and makes
  // one full turn from any start.
  const auto values = [&](platform::ObjectHandle h, double alpha) {
    const platform::DisplayObject* o = objectOf(h);
    return platform::TweenValues{.x = spiral.x(),
                                 .y = spiral.y(),
                                 .rotation = (o ? o->rotation() : 0) + 360,
                                 .alpha = alpha,
                                 .xScale = 0.01,
                                 .yScale = 0.01};
  };
  if (c.body)
    tweenObject(game, c.body->sprite, kDrawnInSeconds, values(c.body->sprite, 0),
                {.ease = platform::easing::outQuad, .onComplete = std::move(bodyGone)});
  tweenObject(game, c.eyeAnim, kDrawnInSeconds, values(c.eyeAnim, 0.6),
              {.ease = platform::easing::outQuad, .onComplete = std::move(eyeGone)});
}

// Two turns in the same second in which the character makes one, so the spiral spins twice as fast
// as what it draws in.
void spinSpiral(GameContext& game) {
  for (platform::ObjectHandle h : {game.levelObjects.mySpiralSprite, game.levelObjects.mySpiralSpriteWhite})
    if (const platform::DisplayObject* s = objectOf(h))
      tweenObject(game, h, kDrawnInSeconds, {.rotation = s->rotation() + 720}, {.ease = platform::easing::outQuad});
}

}  // namespace

void registerSpiralCollisions(GameContext& game) {
  KappelLoader* loader = game.levelObjects.levelLoader.get();
  if (!loader) return;
  // Only characters in play at this moment get a callback. It captures `game` by reference, so the
  // context must outlive the loader's callbacks.
  for (Who who : kBothCharacters)
    if (character(game, who).inGame)
      loader->registerBeginOrEndCollisionCallbackBetweenTags(
          tagOf(who), SPIRAL, [&game, who](const KPCollisionEvent&) { characterSpiralCollision(game, who); });
}

void cancelSpiralCollision(GameContext& game, Who who) {
  if (KappelLoader* loader = game.levelObjects.levelLoader.get())
    loader->cancelBeginOrEndCollisionCallbackBetweenTags(tagOf(who), SPIRAL);
}

// `c` holds references, so writing to it changes the shared game state. The inGame test makes
// repeated contacts of the same character harmless, as the first one clears the flag.
void characterSpiralCollision(GameContext& game, Who who) {
  Character c = character(game, who);
  if (!c.inGame) return;
  stopAllCollisionsBetweenBrothersAndLevelElements(game, who == Who::hero, who == Who::brother);
  // Must come before the test of the other character below. If the hero goes first, the brother
  // still counts as in play; when the brother follows, he finds the hero gone and takes the branch
  // that ends the level.
  c.inGame = false;
  hideGameUIStilloButton(game, who);
  removeHoldJoint(game, c);
  if (KPSprite* eye = spriteOf(c.eyeAnim)) {
    eye->setAnimationFrame(1);
    eye->playAnimation();
    eye->setVisible(true);
  }
  // The bodies are switched off 10 ms later, not within the contact callback. The character is
  // looked up again then, and a sprite that no longer resolves is skipped.
  performWithDelay(game, 10, [&game, who](const DelayedCallArgument&) {
    Character gone = character(game, who);
    platform::PhysicsWorld* world = physicsOf(game);
    if (!world) return;
    for (KPSprite* s : {gone.body ? spriteOf(gone.body->sprite) : nullptr, spriteOf(gone.eyeAnim)})
      if (s) world->setActive(s->body(), false);
  });
  if (KPSprite* sparks = spriteOf(c.charged)) {
    sparks->pauseAnimation();
    sparks->setVisible(false);
  }
  const platform::DisplayObject* spiral = objectOf(game.levelObjects.mySpiralSprite);
  if (!character(game, otherCharacter(who)).inGame) {
    lastBrotherGoneFromLevel(game);
    if (spiral) drawIntoSpiral(game, c, *spiral, [&game] { brothersAreSpiritedAway(game); }, {});
  } else {
    // Set only for a character who leaves the other behind; characterWasSpiritedAway clears it
    // when the eye's tween ends.
    c.spiralsAway = true;
    if (spiral) drawIntoSpiral(game, c, *spiral, {}, [&game, who] { characterWasSpiritedAway(game, who); });
    // The spiral's own actions, as a button's, for the one who is left.
    KPSprite* spiralSprite = spriteOf(game.levelObjects.mySpiralSprite);
    // The cast gives null for a spiral without actions. The last argument is false so that the
    // spiral isn't put on a pressed button's frame 2.
    if (const auto* actions = spiralSprite ? dynamic_cast<const KPTrapActions*>(spiralSprite->userInfo()) : nullptr)
      doInGameButtonLogic(game, who, spiralSprite->handle(), *actions, false);
  }
  spinSpiral(game);
}

// Stops input, physics, timer and frame listener at the touch itself. The caller starts the
// drawing tweens afterwards, and the level is ended only when the body's tween is done.
void lastBrotherGoneFromLevel(GameContext& game) {
  game.appState.userIsViewing.reset();
  detachPauseListeners(game);
  detachStilloListeners(game);
  pauseLevelPhysics(game);
  game.appState.gameIsPlayed = false;
  game.appState.levelSolved = true;
  cancelLevelTimer(game);
  detachRotationTouchListener(game);
  removeGameFrameListener(game);
  if (game.levelObjects.levelLoader) game.levelObjects.levelLoader->setPaused(true);
}

// The replay flag is cleared before endLevel, so that endLevel already finds it false.
void brothersAreSpiritedAway(GameContext& game) {
  game.gameState.doReplay = false;
  endLevel(game);
  hideGameUI(game);
}

void characterWasSpiritedAway(GameContext& game, Who who) { character(game, who).spiralsAway = false; }
