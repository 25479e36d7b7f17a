// shared_sprites: the effect sprites made once at start-up and only moved, shown and hidden
// afterwards (explosions, charge sparks, stillo buttons, world gears, the finger marker), and
// the particle images made once, hidden off screen, so that their textures are loaded.
#pragma once

struct GameContext;

namespace platform {
class Group;
}

// Creates them all into `parent` with their first placement; the in-game interface takes the
// stillo buttons and gears into its own groups.
void createSharedSprites(GameContext& game, platform::Group& parent);
