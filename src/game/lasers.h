// lasers: a laser is an animated beam that cycles off, beaming and recharging. Set-up gives
// each its timing from its record, starts it off (phase 1) and harmless (a sensor), and listens
// to its frames: the frame marked 666 makes the beam solid, the one marked 33 loops the beam.
#pragma once
#include "app/game_context.h"
#include "platform/runtime/event.h"

void prepareLasers(GameContext& game);
void laserAnimNotifier(GameContext& game, const platform::Event& event);
// Stops listening to every laser's frames.
void releaseLasers(GameContext& game);
