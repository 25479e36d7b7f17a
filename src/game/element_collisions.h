// element_collisions: the routes from each character in play to the level's elements, made when
// play starts and taken off per character when he leaves play. Pairs without a route have no
// rule: the hero ignores the brother's pills and barriers, and the brother the hero's.
#pragma once
#include "app/game_context.h"

void startElementCollisions(GameContext& game, bool hero, bool brother);
// Only for a character still in play.
void stopElementCollisions(GameContext& game, bool hero, bool brother);
