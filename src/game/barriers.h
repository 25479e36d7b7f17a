// barriers: a character's own barrier dissolves as he touches it: its animation plays while he
// spins on the spot (no velocity, 3 degrees a frame), and at its last frame it is gone and he
// falls on.
#pragma once
#include "app/game_context.h"
#include "game/who.h"
#include "loader/collision_routing.h"

void characterBarrierCollision(GameContext& game, Who who, const KPCollisionEvent& event);
// Every frame while playing.
void dissolveBarriers(GameContext& game);
