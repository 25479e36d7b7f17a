// music: which channel plays what. Channels 1 to 5 are reserved at start-up: channel 1 plays
// the menu music, channel w + 1 the music of world w (channel 16 the credits). Nothing starts
// while sound is off (`sfxOn` false).
#pragma once

struct GameContext;

inline constexpr int kMenuMusicChannel = 1;
inline int worldMusicChannel(int world) { return world + 1; }

// Entering a world: the menu channel stops and the world's track fades in over 2 s.
void switchToWorldMusic(GameContext& game);
// Back to the menus: the menu track fades in over 2 s and the world's channel stops.
void switchToMenuMusic(GameContext& game, int world);

// The menu music on channel 1, looping, unless that channel already plays or is paused.
void startDelayedBackgroundAudiolistener(GameContext& game);
// The same for the current world's music on its channel.
void startDelayedBackgroundAudiolistenerParallaxMusic(GameContext& game);
// After the sound was switched back on or the about screen closed: resumes the paused music
// channel of the menu or the current world, or starts it 100 ms later when it is silent.
void resumeMusicAfterPauseOrSuspend(GameContext& game);
