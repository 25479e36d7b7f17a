// game_access: the few ways gameplay reaches the platform, written once: the live object or
// sprite behind a handle, the physics world, tweens in seconds, and where a body is on screen.
// Everything answers "nothing" calmly when the object, the engine or the world is gone.
#pragma once
#include "app/game_context.h"
#include "loader/nodes/sprite.h"
#include "platform/display/display.h"
#include "platform/host/engine.h"
#include "platform/physics/physics.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/tweens.h"

inline platform::DisplayObject* objectOf(platform::ObjectHandle handle) { return platform::resolve(handle); }
inline KPSprite* spriteOf(platform::ObjectHandle handle) { return platform::resolveAs<KPSprite>(handle); }
inline platform::PhysicsWorld* physicsOf(GameContext& game) { return game.engine ? game.engine->physics : nullptr; }

// A display tween in seconds (the form the game's tables use); 0 when there is no clock.
platform::TweenId tweenObject(GameContext& game, platform::ObjectHandle object, double seconds,
                              const platform::TweenValues& to, platform::TweenOptions options = {});
// The endless, reflecting in-out sine pulse that the breathing, glow and light tweens share.
platform::TweenId pulseObject(GameContext& game, platform::ObjectHandle object, double seconds,
                              const platform::TweenValues& to);
void pauseTween(GameContext& game, platform::TweenId id);
void resumeTween(GameContext& game, platform::TweenId id);
void cancelTween(GameContext& game, platform::TweenId& id);

// The body's local point (0, 0) in content points.
platform::Point screenPosition(platform::ObjectHandle object);

// Places the named emitter at a content point and starts it (the bursts of an explosion).
void startEmitterAt(GameContext& game, std::string_view emitter, platform::Point at);
void stopEmitter(GameContext& game, std::string_view emitter);
// The nine ring emitters, on top of `group` (the level layer while a level runs, else the stage).
void moveRingEmittersTo(GameContext& game, platform::Group& group);

// The physics world starts stepping for the attempt with gravity straight down, never sleeping.
void startLevelPhysics(GameContext& game);
// After a pause: stepping again under the gravity the cell had.
void resumeLevelPhysics(GameContext& game);
void pauseLevelPhysics(GameContext& game);
