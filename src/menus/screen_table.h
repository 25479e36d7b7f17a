// screen_table: fills the game's table of screen calls with the menus and the game's
// functions, so that the layers below reach them. Called once, before startGame.
#pragma once

struct GameContext;

void installScreenCalls(GameContext& game);
