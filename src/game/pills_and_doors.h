// pills_and_doors: each character collects only his own pills; the last of them opens every door
// of that character at once (each starts its path, with a ring burst).
#pragma once
#include "app/game_context.h"
#include "game/who.h"
#include "loader/collision_routing.h"

void characterPillCollision(GameContext& game, Who who, const KPCollisionEvent& event);
