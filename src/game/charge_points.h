// charge_points: a charge point taken by a character is gone and leaves him charged (his sparks
// show); two charged brothers that touch explode.
#pragma once
#include "app/game_context.h"
#include "game/who.h"
#include "loader/collision_routing.h"

void characterChargePointCollision(GameContext& game, Who who, const KPCollisionEvent& event);
