// battery: a level's single battery is steered, not carried: set-up makes it weightless and
// holds it where it stands with a soft target joint (damping ratio 50, maximum force 10) that
// play later moves. With none or several batteries nothing is steered.
#pragma once
#include "app/game_context.h"

void prepareBattery(GameContext& game);
void releaseBattery(GameContext& game);
