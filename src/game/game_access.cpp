/*
 * Wraps the runtime, the physics world and the particles in calls that first check whether the
 * needed piece is there. Tweens are named by id, with 0 for none, and the calls that start, resume
 * and pause physics keep physicsIsRunning in step with the world.
 */
#include "game/game_access.h"

#include "app/particle_presets.h"
#include "platform/display/display_tween.h"
#include "platform/particles/particles.h"

platform::TweenId tweenObject(GameContext& game, platform::ObjectHandle object, double seconds,
                              const platform::TweenValues& to, platform::TweenOptions options) {
  // On this path the options are dropped with any onComplete in them, so a caller waiting for the
  // end must test for 0.
  if (!game.runtime || !objectOf(object)) return 0;
  return game.runtime->tweens().tween(platform::displayTarget(object), seconds, to, std::move(options));
}

platform::TweenId pulseObject(GameContext& game, platform::ObjectHandle object, double seconds,
                              const platform::TweenValues& to) {
  // The pulse does not finish by itself, so the caller needs the returned id to stop it.
  return tweenObject(game, object, seconds, to,
                     {.ease = platform::easing::inOutSine, .repeatCount = 0, .reflect = true});
}

void pauseTween(GameContext& game, platform::TweenId id) {
  if (game.runtime && id) game.runtime->tweens().pause(id);
}

void resumeTween(GameContext& game, platform::TweenId id) {
  if (game.runtime && id) game.runtime->tweens().resume(id);
}

void cancelTween(GameContext& game, platform::TweenId& id) {
  if (game.runtime && id) game.runtime->tweens().cancel(id);
  // The id is cleared through the reference, so a second cancel, or a later pause or resume with
  // it, does nothing.
  id = 0;
}

platform::Point screenPosition(platform::ObjectHandle object) {
  const platform::DisplayObject* o = objectOf(object);
  return o ? o->localToContent({0, 0}) : platform::Point{};
}

void startLevelPhysics(GameContext& game) {
  platform::PhysicsWorld* world = physicsOf(game);
  if (!world) return;
  world->start(false);
  // Turning the cell changes gravity, so a new attempt has to set it back; resumeLevelPhysics
  // leaves it alone for the same reason.
  world->setGravity({0, 10});
  game.gameState.physicsIsRunning = true;
}

void resumeLevelPhysics(GameContext& game) {
  platform::PhysicsWorld* world = physicsOf(game);
  if (!world) return;
  world->start(false);
  game.gameState.physicsIsRunning = true;
}

void pauseLevelPhysics(GameContext& game) {
  if (platform::PhysicsWorld* world = physicsOf(game)) world->pause();
  // The flag is cleared even without a world, whereas start and resume leave it untouched in that
  // case.
  game.gameState.physicsIsRunning = false;
}

void startEmitterAt(GameContext& game, std::string_view emitter, platform::Point at) {
  platform::Particles* particles = gameParticles(game);
  if (!particles) return;
  // The emitter is moved before it starts, so that no particles appear at its former place.
  if (platform::DisplayObject* o = particles->displayObject(emitter)) o->setPosition(at.x, at.y);
  particles->start(emitter);
}

void stopEmitter(GameContext& game, std::string_view emitter) {
  if (platform::Particles* particles = gameParticles(game)) particles->stop(emitter);
}

void moveRingEmittersTo(GameContext& game, platform::Group& group) {
  for (int n = 1; n <= kNumberOfRingEmitters; ++n) putEmitterOnTop(game, ringEmitterName(n), group);
}
