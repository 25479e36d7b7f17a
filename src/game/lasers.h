// lasers: a laser is an animated beam that cycles off (phase 1, for its delay), beaming (2, for
// its beam time) and recharging (3, for its charge time) on the game's frame clock, so paused
// time and tips stand still, and time beyond a phase's end is not carried into the next. Set-up
// starts each off and harmless (a sensor) and listens to its frames: the frame marked 666 makes
// the beam solid, the one marked 33 loops the beam. A solid beam touched from frame 32 on shows
// its hit flash (36) and kills; below 32 it is touched without harm.
#pragma once
#include "app/game_context.h"
#include "game/who.h"
#include "loader/collision_routing.h"
#include "platform/runtime/event.h"

class KPSprite;

void prepareLasers(GameContext& game);
void laserAnimNotifier(GameContext& game, const platform::Event& event);
// Every frame while playing, with the frame's milliseconds.
void runLaserCycles(GameContext& game, double elapsedMs);
// The buttons' switches: beaming from frame 2 now, or off for the rest of the attempt.
void switchLaserOn(GameContext& game, KPSprite& laser);
void switchLaserOff(GameContext& game, KPSprite& laser);
// The pre-collision route from a character to a laser.
void characterLaserCollision(GameContext& game, Who who, const KPCollisionEvent& event);
// Stops listening to every laser's frames.
void releaseLasers(GameContext& game);
