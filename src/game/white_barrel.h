// white_barrel: the barrel swallows the deadly liquid that reaches it (every particle inside its
// background's turned box, also while the game is paused), its background showing how much is
// gone. From 95 % swallowed it pulses, and only then can a character collect it: it vanishes and
// runs its actions for that character.
#pragma once
#include "app/game_context.h"
#include "game/who.h"
#include "loader/collision_routing.h"

// Every frame.
void swallowDeadlyLiquid(GameContext& game);
void barrelCollision(GameContext& game, Who who, const KPCollisionEvent& event);
