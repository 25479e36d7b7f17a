// force_fields: a character inside a field is pushed along the field's upward direction as it
// stood when the contact began (so a field turned by a button reverses only later contacts):
// a magnetic field sets the velocity to 20, any other adds its speed times 5 every frame. A
// character held by a stillo press is not pushed.
#pragma once
#include "app/game_context.h"
#include "game/who.h"
#include "loader/collision_routing.h"

void characterForceFieldCollision(GameContext& game, Who who, const KPCollisionEvent& event);
// Every frame while playing.
void pushCharactersInForceFields(GameContext& game);
