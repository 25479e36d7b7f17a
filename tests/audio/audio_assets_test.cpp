// The game's sounds and music exist in the resource folder and load through the platform
// audio, with the device (SDL's dummy driver in the tests) and on the silent backend alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/audio.h"

namespace platform {
namespace {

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

void expectLoads(Audio& audio, const Named& named) {
  SCOPED_TRACE(named.file);
  const std::string path = std::string(STILLO_ASSETS_DIR) + "/" + named.file;
  ASSERT_TRUE(std::filesystem::exists(path));
  const SoundHandle sound = audio.loadSound(path);
  ASSERT_FALSE(sound.isNull());
  EXPECT_GE(audio.lengthMs(sound), named.minMs);
  EXPECT_LE(audio.lengthMs(sound), named.maxMs);
  EXPECT_NE(audio.play(sound, {.channel = 16}), 0);
  audio.dispose(sound);
}

TEST(AudioAssets, EveryNamedSoundLoadsAndPlays) {
  auto device = Audio::open();
  Audio silent{std::make_unique<AudioOutput>()};
  for (Audio* audio : {device.get(), &silent}) {
    for (const Named& named : kThunder) expectLoads(*audio, named);
    for (const Named& named : kTracks) expectLoads(*audio, named);
  }
}

TEST(AudioAssets, TheDeviceDecodesMp3) {
  auto audio = Audio::open();
  if (!audio->hasDevice()) GTEST_SKIP() << "no audio device, not even SDL's dummy driver";
  const SoundHandle sound = audio->loadSound(std::string(STILLO_TEST_DIR) + "/audio/fixtures/tone_500ms.mp3");
  ASSERT_FALSE(sound.isNull());
  EXPECT_NEAR(audio->lengthMs(sound), 500, 0.01);
  audio->play(sound, {.loops = 1, .fadeInMs = 100});
  audio->fadeOut(0, 50);
}

}  // namespace
}  // namespace platform
