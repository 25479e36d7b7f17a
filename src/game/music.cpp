/*
 * Moves playback between the menu channel and the channel of a world, and brings music back after
 * an interruption. The two switch functions record in menuMusicIsPlaying which side is current;
 * resumeMusicAfterPauseOrSuspend reads that flag to choose the channel. A missing engine or audio
 * device makes the audio calls drop out quietly, while the flag is still kept up to date.
 */
#include "game/music.h"

#include <string>

#include "app/delayed_call.h"
#include "app/game_context.h"
#include "platform/audio/audio.h"
#include "platform/host/engine.h"
#include "platform/runtime/console.h"

namespace {

platform::Audio* audioOf(GameContext& game) { return game.engine ? game.engine->audio : nullptr; }

// A paused channel is not silent: it still holds its track, and starting another there would lose
// the paused position.
bool channelIsSilent(const platform::Audio& audio, int channel) {
  return !audio.isPaused(channel) && !audio.isPlaying(channel);
}

void playForever(platform::Audio& audio, platform::SoundHandle music, int channel) {
  audio.play(music, {.channel = channel, .loops = -1});
}

// Resumes a paused channel, or starts its music 100 ms later when it is silent.
void resumeOrRestart(GameContext& game, int channel, void (*start)(GameContext&)) {
  platform::Audio* audio = audioOf(game);
  if (!audio) return;
  if (audio->isPaused(channel)) {
    audio->resume(channel);
  } else if (!audio->isPlaying(channel)) {
    // The start functions test the sound setting and the channel again when they run, so a change
    // during the 100 ms wait does not start music twice or against the setting.
    performStepWithDelay(game, 100, start);
  }
}

}  // namespace

void switchToWorldMusic(GameContext& game) {
  AppState& app = game.appState;
  if (platform::Audio* audio = audioOf(game)) audio->stop(kMenuMusicChannel);
  platform::console("AUDIO STOP - musicMenu");
  if (app.sfxOn) {
    if (platform::Audio* audio = audioOf(game))
      audio->play(app.parallaxMusic, {.channel = worldMusicChannel(game.currentWorld), .loops = -1, .fadeInMs = 2000});
    platform::console("AUDIO PLAY - parallaxMusic - WO" + std::to_string(game.currentWorld));
  }
  // Set even while sound is off, so that switching it on later picks the world's channel and not
  // the menu's.
  app.menuMusicIsPlaying = false;
}

void switchToMenuMusic(GameContext& game, int world) {
  AppState& app = game.appState;
  if (app.sfxOn) {
    if (platform::Audio* audio = audioOf(game))
      audio->play(app.musicMenu, {.channel = kMenuMusicChannel, .loops = -1, .fadeInMs = 2000});
    platform::console("AUDIO PLAY - musicMenu");
  }
  // Stops the channel of the world passed in, which need not equal currentWorld; for world 3 that
  // is channel 4. This happens with sound off too.
  if (platform::Audio* audio = audioOf(game)) audio->stop(worldMusicChannel(world));
  platform::console("AUDIO STOP - parallaxMusic - WO" + std::to_string(world));
  app.menuMusicIsPlaying = true;
}

void startDelayedBackgroundAudiolistener(GameContext& game) {
  platform::Audio* audio = audioOf(game);
  if (!game.appState.sfxOn || !audio || !channelIsSilent(*audio, kMenuMusicChannel)) return;
  playForever(*audio, game.appState.musicMenu, kMenuMusicChannel);
  platform::console("AUDIO PLAY - musicMenu (startDelayedBackgroundAudiolistener)");
}

void startDelayedBackgroundAudiolistenerParallaxMusic(GameContext& game) {
  platform::Audio* audio = audioOf(game);
  const int channel = worldMusicChannel(game.currentWorld);
  if (!game.appState.sfxOn || !audio || !channelIsSilent(*audio, channel)) return;
  playForever(*audio, game.appState.parallaxMusic, channel);
  platform::console("AUDIO PLAY - parallaxMusic - W0" + std::to_string(game.currentWorld) +
                    " (startDelayedBackgroundAudiolistenerParallaxMusic)");
}

void resumeMusicAfterPauseOrSuspend(GameContext& game) {
  if (!game.appState.sfxOn) return;
  if (game.appState.menuMusicIsPlaying) {
    resumeOrRestart(game, kMenuMusicChannel, startDelayedBackgroundAudiolistener);
  } else {
    resumeOrRestart(game, worldMusicChannel(game.currentWorld), startDelayedBackgroundAudiolistenerParallaxMusic);
  }
}
