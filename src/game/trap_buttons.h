// trap_buttons: a ready button (frame 1) pressed by a character it serves shows frame 2 and runs
// its actions, in a fixed order of lists: paths started, paths paused, buttons reset, buttons set,
// lasers on, lasers off, fields turned. Each element moved gets a ring burst, nine at most per
// press and none for the "Enemy_Laser_" lasers; fields turn 1 ms later, outside the physics step.
// The barrel and the spiral run the same actions.
#pragma once
#include <string_view>

#include "app/game_context.h"
#include "game/who.h"
#include "loader/collision_routing.h"
#include "loader/kp_custom_class.h"

void trapButtonCollision(GameContext& game, Who who, const KPCollisionEvent& event);
void doInGameButtonLogic(GameContext& game, Who who, platform::ObjectHandle element, const KPTrapActions& actions,
                         bool showPressed);
// Starts the burst numbered `counter` at the element's place; answers the next counter.
int showRingEffect(GameContext& game, int counter, std::string_view spriteName, double x, double y);
// The shared gate of the button, barrel and battery: either character present and awake.
bool eitherCharacterAwake(const GameContext& game);
