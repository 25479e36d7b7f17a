// The channel state machine on the silent backend: what the game sees without a device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/internal/audio_output.h"
#include "platform/runtime/console.h"
#include "platform/runtime/runtime.h"

namespace platform {
namespace {

// A file name of this test process (several test runs may share the temporary folder).
std::string tempPath(const std::string& name) {
  return testing::TempDir() + "audio_" + std::to_string(getpid()) + "_" + name;
}

// A silent 8 kHz mono 8-bit WAV of the given length.
std::string writeWav(const std::string& name, int lengthMs) {
  // 8000 samples a second are 8 per millisecond, one byte each: 1000 ms take 8000 bytes. The count
  // is even, so the data chunk needs no padding byte.
  const std::uint32_t samples = 8 * lengthMs;
  const std::string path = tempPath(name);
  std::ofstream out(path, std::ios::binary);
  // The bytes go out in the machine's own order, which matches the format on a little-endian
  // machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size leaves out its own 8 header bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  u32(36 + samples);
  out << "WAVEfmt ";
  // A 16-byte format chunk: PCM, one channel, 8000 samples and 8000 bytes a second, 1 byte a
  // frame, 8 bits a sample.
  u32(16), u16(1), u16(1), u32(8000), u32(8000), u16(1), u16(8);
  out << "data";
  u32(samples);
  // 8-bit WAV samples are unsigned, so silence is the middle value 0x80 and not zero.
  out << std::string(samples, '\x80');
  return path;
}

class AudioChannels : public testing::Test {
 protected:
  // Has to stay above the two handles: members are initialised in order of declaration, and both
  // load through it.
  Audio audio{std::make_unique<AudioOutput>()};
  SoundHandle second = audio.loadSound(writeWav("second.wav", 1000));
  SoundHandle track = audio.loadSound(writeWav("track.wav", 3000));
};

TEST_F(AudioChannels, SoundEndsAfterItsLengthTimesItsPlays) {
  struct Case {
    int loops;
    double stillPlayingAt, freeAt;  // ms
  };
  // The loop count gives the repeats after the first play, so 2 means three plays, 3000 ms in all.
  for (const Case& c : {Case{0, 990, 1000}, Case{2, 2990, 3000}}) {
    SCOPED_TRACE(c.loops);
    const int channel = audio.play(second, {.loops = c.loops});
    ASSERT_NE(channel, 0);
    audio.advance(c.stillPlayingAt);
    EXPECT_TRUE(audio.isPlaying(channel));
    audio.advance(c.freeAt - c.stillPlayingAt);
    EXPECT_TRUE(audio.isFree(channel));
  }
  const int forever = audio.play(second, {.loops = -1});
  // 600 frames are ten seconds, ten times the sound's length.
  for (int frame = 0; frame < 600; ++frame) audio.advance(1000.0 / 60);
  EXPECT_TRUE(audio.isPlaying(forever));
}

TEST_F(AudioChannels, AutomaticChoiceTakesLowestFreeUnreservedChannel) {
  // Channels 1 to 5 are now left out of the automatic choice, so the first sound lands on 6.
  audio.reserveChannels(5);
  EXPECT_EQ(audio.play(second), 6);
  EXPECT_EQ(audio.play(second), 7);
  EXPECT_EQ(audio.play(track, {.channel = 1, .loops = -1}), 1);  // reserved, asked by number
  // 7 is still busy, so the next choice shows that the gap at 6 is filled before 8 is taken.
  audio.stop(6);
  EXPECT_EQ(audio.play(second), 6);

  // Fills every channel up to the last. Channels 2 to 5 are still free, but being reserved they do
  // not help the next automatic play, which returns 0.
  for (int channel = 8; channel <= Audio::kChannelCount; ++channel)
    ASSERT_EQ(audio.play(second), channel);
  ConsoleCapture console;
  EXPECT_EQ(audio.play(second), 0);
  EXPECT_TRUE(console.contains("No free audio channel"));
  EXPECT_EQ(audio.play(second, {.channel = Audio::kChannelCount + 1}), 0);
}

TEST_F(AudioChannels, PlayingOnABusyChannelReplacesItsSound) {
  audio.play(track, {.channel = 3});
  audio.advance(2500);
  audio.play(second, {.channel = 3});
  audio.advance(900);
  EXPECT_TRUE(audio.isPlaying(3));  // the new sound starts from its beginning
  audio.advance(100);
  EXPECT_TRUE(audio.isFree(3));
}

TEST_F(AudioChannels, PauseHoldsPositionAndFadesUntilResumed) {
  const int channel = audio.play(second, {.fadeInMs = 400});
  audio.advance(200);
  audio.pause(channel);
  // Five times the sound's length passes, yet neither its position nor its fade moves.
  audio.advance(5000);
  EXPECT_TRUE(audio.isPaused(channel));
  EXPECT_FALSE(audio.isPlaying(channel));
  // A paused channel counts as neither playing nor free.
  EXPECT_FALSE(audio.isFree(channel));
  EXPECT_DOUBLE_EQ(audio.volume(channel), 0.5);

  audio.resume(channel);
  EXPECT_TRUE(audio.isPlaying(channel));
  audio.advance(200);
  EXPECT_DOUBLE_EQ(audio.volume(channel), 1.0);
  // 200 ms before the pause, 200 after it and these 599 make 999 of the sound's 1000 ms.
  audio.advance(599);
  EXPECT_TRUE(audio.isPlaying(channel));
  audio.advance(1);
  EXPECT_TRUE(audio.isFree(channel));
}

TEST_F(AudioChannels, FadeInRisesToTheChannelVolume) {
  audio.setVolume(4, 0.8);
  audio.play(track, {.channel = 4, .fadeInMs = 1000});
  EXPECT_DOUBLE_EQ(audio.volume(4), 0.0);
  audio.advance(250);
  // A quarter of the fade gives a quarter of the channel's own volume: 0.8 * 250 / 1000 = 0.2.
  EXPECT_DOUBLE_EQ(audio.volume(4), 0.2);
  audio.advance(750);
  EXPECT_DOUBLE_EQ(audio.volume(4), 0.8);
  audio.advance(1000);
  EXPECT_DOUBLE_EQ(audio.volume(4), 0.8);
}

TEST_F(AudioChannels, FadeOutStopsWhenSilentAndRestoresTheVolumeForTheNextPlay) {
  // Looped endlessly, so that nothing but the fade can free the channel.
  audio.play(track, {.channel = 2, .loops = -1});
  audio.fadeOut(2, 500);
  audio.advance(250);
  EXPECT_TRUE(audio.isPlaying(2));
  EXPECT_DOUBLE_EQ(audio.volume(2), 0.5);
  audio.advance(250);
  EXPECT_TRUE(audio.isFree(2));
  audio.play(track, {.channel = 2});
  // The fade ended at 0, but the new play starts at the volume the channel had before it.
  EXPECT_DOUBLE_EQ(audio.volume(2), 1.0);
}

TEST_F(AudioChannels, FadeToAVolumeKeepsPlayingAndTheVolumeStays) {
  // The about screen: menu music faded to 0, paused, later resumed and faded back to 1.
  audio.play(track, {.channel = 1, .loops = -1});
  audio.fade(1, 500, 0);
  audio.advance(500);
  // Unlike fadeOut(), fade() down to 0 leaves the channel taken, so it can still be paused and
  // resumed.
  EXPECT_TRUE(audio.isPlaying(1));
  EXPECT_DOUBLE_EQ(audio.volume(1), 0.0);
  audio.pause(1);
  audio.resume(1);
  audio.fade(1, 500, 1);
  audio.advance(250);
  // The fade starts from the current volume 0, so half its time gives 0.5.
  EXPECT_DOUBLE_EQ(audio.volume(1), 0.5);
  audio.advance(250);
  EXPECT_DOUBLE_EQ(audio.volume(1), 1.0);
}

TEST_F(AudioChannels, TwoTracksOverlapWhileOneFadesOutAndTheOtherIn) {
  audio.play(track, {.channel = 1, .loops = -1});
  audio.advance(1000);
  audio.fadeOut(1, 2000);
  audio.play(track, {.channel = 3, .loops = -1, .fadeInMs = 2000});
  audio.advance(1000);
  EXPECT_TRUE(audio.isPlaying(1));
  EXPECT_TRUE(audio.isPlaying(3));
  // Both fades are linear and equally long: halfway, 1 has fallen to 0.5 and 0 has risen to 0.5.
  EXPECT_DOUBLE_EQ(audio.volume(1) + audio.volume(3), 1.0);
  audio.advance(1000);
  EXPECT_TRUE(audio.isFree(1));
  EXPECT_TRUE(audio.isPlaying(3));
}

TEST_F(AudioChannels, ChannelZeroMeansEveryChannel) {
  audio.play(track, {.channel = 1, .loops = -1});
  audio.play(second, {.channel = 9, .loops = -1});
  audio.pause();
  EXPECT_TRUE(audio.isPaused(1) && audio.isPaused(9));
  audio.resume();
  EXPECT_TRUE(audio.isPlaying(1) && audio.isPlaying(9));
  audio.stop();
  EXPECT_TRUE(audio.isFree(1) && audio.isFree(9));
}

TEST_F(AudioChannels, DisposeStopsItsChannelsAndLeavesAStaleHandle) {
  audio.play(track, {.channel = 2, .loops = -1});
  audio.play(second, {.channel = 3, .loops = -1});
  audio.dispose(track);
  EXPECT_TRUE(audio.isFree(2));
  EXPECT_TRUE(audio.isPlaying(3));
  // A stale handle is answered with length 0, and playing it gives channel 0 and one console line.
  EXPECT_EQ(audio.lengthMs(track), 0);
  ConsoleCapture console;
  EXPECT_EQ(audio.play(track), 0);
  EXPECT_EQ(console.lines().size(), 1u);
  audio.dispose(track);  // twice is harmless
}

TEST_F(AudioChannels, FollowsThePlatformClockFrameByFrame) {
  // Local to the test, so it is gone before the fixture's audio that it drives each frame.
  Runtime runtime;
  followFrames(audio, runtime);
  const int channel = audio.play(second);  // one second: sixty frames
  // 59 frames are about 983 ms, and the sixtieth reaches the full 1000.
  for (int frame = 0; frame < 59; ++frame) runtime.runFrame();
  EXPECT_TRUE(audio.isPlaying(channel));
  runtime.runFrame();
  EXPECT_TRUE(audio.isFree(channel));
}

TEST(AudioLoading, BadFilesGiveANullHandleAndOneConsoleLine) {
  const std::string garbage = tempPath("garbage.mp3");
  std::ofstream(garbage) << "this is no sound at all";
  const std::string empty = tempPath("empty.wav");
  // The braces matter: with parentheses this line would declare a new variable called empty and
  // create no file.
  std::ofstream{empty};
  Audio audio{std::make_unique<AudioOutput>()};
  for (const std::string& path : {tempPath("missing.mp3"), garbage, empty}) {
    SCOPED_TRACE(path);
    ConsoleCapture console;
    EXPECT_TRUE(audio.loadSound(path).isNull());
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find(path), std::string::npos);
  }
}

TEST(AudioLoading, ASoundTheDeviceCannotDecodeStillKeepsItsChannelState) {
  // Refuses every sound, as a device without a fitting decoder would. The length is measured apart
  // from the device, so the channel still runs for 500 ms.
  struct NoDecoder : AudioOutput {
    int load(std::span<const std::uint8_t>) override { return -1; }
  };
  Audio audio{std::make_unique<NoDecoder>()};
  ConsoleCapture console;
  const SoundHandle sound = audio.loadSound(writeWav("undecodable.wav", 500));
  ASSERT_FALSE(sound.isNull());
  EXPECT_TRUE(console.contains("plays silently"));
  const int channel = audio.play(sound);
  audio.advance(499);
  EXPECT_TRUE(audio.isPlaying(channel));
  audio.advance(1);
  EXPECT_TRUE(audio.isFree(channel));
  audio.dispose(sound);
}

}  // namespace
}  // namespace platform
