// level_setup: one attempt at one level, from its document to a scene ready to slide in, and
// away again. loadLevel builds the level invisible and off-screen to the right (its main layer
// at (520, 192), every direct child shifted by (-128, -128) so that the document's turning
// point (128, 128) lies on the layer's origin), finds the characters and elements by name, tag
// and record, and registers the per-frame step. Bodies keep the document's coordinates: the
// layer turns on screen, gravity turns in the world.
#pragma once
#include <string>

#include "app/game_context.h"

void loadLevel(GameContext& game, const std::string& fileName);
// The flags of a fresh attempt; always right after loadLevel.
void resetLevelState(GameContext& game);
// Releases everything loadLevel made; `levelObjects` is empty afterwards.
void unloadLevel(GameContext& game);
