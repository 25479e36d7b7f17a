// The game's sounds and music exist in the resource folder and load through the platform
// audio, with the device (SDL's dummy driver in the tests) and on the silent backend alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/internal/audio_output.h"

namespace platform {
namespace {

// A file in the resource folder and the range its length must fall in, both ends included.
struct Named {
  const char* file;
  double minMs, maxMs;
};

constexpr Named kThunder[] = {
    {"SND_single_lightning_bolt_new.mp3", 500, 6000},
    {"SND_single_thunder_clap_with_rumble_1_new.mp3", 500, 6000},
    {"SND_single_thunder_clap_with_rumble_2_new.mp3", 500, 6000},
};
constexpr Named kTracks[] = {
    {"Menu.mp3", 30000, 60000},   {"World1.mp3", 30000, 60000}, {"World2.mp3", 30000, 60000},
    {"World3.mp3", 30000, 60000}, {"World4.mp3", 30000, 60000}, {"Credits.mp3", 30000, 60000},
};

// An ASSERT leaves just this helper, so a missing file fails its own check and the caller's loop
// goes on to the next one.
void expectLoads(Audio& audio, const Named& named) {
  SCOPED_TRACE(named.file);
  const std::string path = std::string(STILLO_ASSETS_DIR) + "/" + named.file;
  ASSERT_TRUE(std::filesystem::exists(path));
  const SoundHandle sound = audio.loadSound(path);
  ASSERT_FALSE(sound.isNull());
  EXPECT_GE(audio.lengthMs(sound), named.minMs);
  EXPECT_LE(audio.lengthMs(sound), named.maxMs);
  // play() returns the channel it used, and 0 when it could not play.
  EXPECT_NE(audio.play(sound, {.channel = 16}), 0);
  audio.dispose(sound);
}

TEST(AudioAssets, EveryNamedSoundLoadsAndPlays) {
  auto device = Audio::open();
  // The plain AudioOutput, with nothing overridden, serves as the silent backend.
  Audio silent{std::make_unique<AudioOutput>()};
  for (Audio* audio : {device.get(), &silent}) {
    for (const Named& named : kThunder) expectLoads(*audio, named);
    for (const Named& named : kTracks) expectLoads(*audio, named);
  }
}

// The same calls on the device and on the silent backend leave the same channel state.
TEST(AudioAssets, BothBackendsKeepTheSameChannelState) {
  auto device = Audio::open();
  Audio silent{std::make_unique<AudioOutput>()};
  const std::string tone = std::string(STILLO_TEST_DIR) + "/audio/fixtures/tone_500ms.mp3";
  // The lambdas capture nothing, so they convert to plain function pointers and take the audio and
  // sound of either backend.
  struct Step {
    double atMs;
    void (*act)(Audio&, SoundHandle);
  };
  // Keep the steps sorted by time, since the loop below stops at the first one that is not yet
  // due. The pause at 200 ms falls inside the 300 ms fade-in, so its last 100 ms run after the
  // resume at 700, before the next fade begins at 900.
  const Step steps[] = {
      {0, [](Audio& a, SoundHandle s) { a.play(s, {.channel = 1, .loops = -1, .fadeInMs = 300}); }},
      {0, [](Audio& a, SoundHandle s) { a.play(s, {.loops = 1}); }},
      {200, [](Audio& a, SoundHandle) { a.pause(1); }},
      {700, [](Audio& a, SoundHandle) { a.resume(1); }},
      {900, [](Audio& a, SoundHandle) { a.fade(1, 400, 0.25); }},
      {1100, [](Audio& a, SoundHandle s) { a.play(s, {.channel = 7}); }},
      {1500, [](Audio& a, SoundHandle) { a.fadeOut(0, 250); }},
  };
  Audio* both[] = {device.get(), &silent};
  SoundHandle sounds[2];
  // A handle belongs to the audio that made it, so each backend loads the tone for itself.
  for (int b = 0; b < 2; ++b) sounds[b] = both[b]->loadSound(tone);
  ASSERT_FALSE(sounds[0].isNull() || sounds[1].isNull());
  std::size_t next = 0;
  // Frame 120 is at 2000 ms, past the end of the last fade-out at 1750.
  for (int frame = 0; frame <= 120; ++frame) {
    // Computed from the frame number, so the step times are met without summed rounding: frame 12
    // gives 200 ms.
    const double now = frame * 1000.0 / 60;
    // Steps that are due act on both backends before the comparison, and time moves on after it.
    for (; next < std::size(steps) && steps[next].atMs <= now; ++next)
      for (int b = 0; b < 2; ++b) steps[next].act(*both[b], sounds[b]);
    for (int channel = 1; channel <= Audio::kChannelCount; ++channel) {
      SCOPED_TRACE(testing::Message() << "frame " << frame << " channel " << channel);
      ASSERT_EQ(device->isPlaying(channel), silent.isPlaying(channel));
      ASSERT_EQ(device->isPaused(channel), silent.isPaused(channel));
      ASSERT_DOUBLE_EQ(device->volume(channel), silent.volume(channel));
    }
    for (Audio* audio : both) audio->advance(1000.0 / 60);
  }
  // Channel 2 ended by itself at 1000 ms after two plays of 500, and channel 7 at 1600. Channel 1
  // loops endlessly and is freed by the fade-out.
  EXPECT_TRUE(silent.isFree(1) && silent.isFree(2) && silent.isFree(7));
}

TEST(AudioAssets, TheDeviceDecodesMp3) {
  auto audio = Audio::open();
  if (!audio->hasDevice()) GTEST_SKIP() << "no audio device, not even SDL's dummy driver";
  const SoundHandle sound = audio->loadSound(std::string(STILLO_TEST_DIR) + "/audio/fixtures/tone_500ms.mp3");
  ASSERT_FALSE(sound.isNull());
  EXPECT_NEAR(audio->lengthMs(sound), 500, 0.01);
  audio->play(sound, {.loops = 1, .fadeInMs = 100});
  // The fade-out begins while the fade-in is under way, and the audio is then destroyed with the
  // channel still busy.
  audio->fadeOut(0, 50);
}

}  // namespace
}  // namespace platform
