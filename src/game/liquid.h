// liquid: the particle liquid of a level. Harmless liquid (LIQUID_FUN) wins when a level holds
// both kinds; each liquid sprite pours one group, a box or a circle from its record. The
// particles are drawn as images into an off-screen surface behind the level's other children,
// redrawn every frame; harmless liquid shows through an edge filter where the device can run
// it, deadly liquid always plain.
#pragma once
#include "app/game_context.h"

void createLevelLiquid(GameContext& game);
// Step 10 of the frame: the surface draws the particles where the step left them.
void redrawLevelLiquid(GameContext& game);
void removeLevelLiquid(GameContext& game);
// Deadly liquid kills a character in play with any particle within his half-size (16 for the
// hero, 14 for the brother) of his centre.
void killInDeadlyLiquid(GameContext& game);
