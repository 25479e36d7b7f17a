// Measuring sound files from their headers, the length the channel state machine relies on.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/audio_file.h"

namespace platform {
namespace {

using namespace std::literals;

std::vector<std::uint8_t> fixture(const char* name) {
  std::ifstream in(std::string(STILLO_TEST_DIR) + "/audio/fixtures/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundLength, Mp3WithEncoderTagIsExact) {
  // 22050 samples at 44.1 kHz; the tag's delay and padding trim the frames to exactly that.
  const auto length = soundLengthMs(fixture("tone_500ms.mp3"));
  ASSERT_TRUE(length);
  EXPECT_NEAR(*length, 500.0, 0.01);
}

TEST(SoundLength, Mp3WithoutTagCountsItsFrames) {
  // Without the tag only whole frames are known: the encoder's delay and padding stay in.
  const auto bytes = fixture("tone_500ms_untagged.mp3");
  const auto length = soundLengthMs(bytes);
  ASSERT_TRUE(length);
  EXPECT_GE(*length, 500.0);
  EXPECT_LE(*length, 500.0 + 2 * 1152 * 1000.0 / 44100);

  std::vector<std::uint8_t> withJunkAndId3{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 3, 1, 2, 3, 0, 0};
  withJunkAndId3.insert(withJunkAndId3.end(), bytes.begin(), bytes.end());
  EXPECT_DOUBLE_EQ(*soundLengthMs(withJunkAndId3), *length);

  const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() / 2);
  const auto cutLength = soundLengthMs(cut);
  ASSERT_TRUE(cutLength);
  EXPECT_LT(*cutLength, *length);  // a truncated file plays what it has
}

TEST(SoundLength, WavFromItsDataChunk) {
  // 16-bit stereo at 8 kHz: 4 bytes per frame, 4000 frames of data after a LIST chunk.
  std::vector<std::uint8_t> wav;
  auto put = [&](std::string_view s) { wav.insert(wav.end(), s.begin(), s.end()); };
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(v >> (8 * i)); };
  auto u16 = [&](std::uint16_t v) { wav.push_back(v & 0xFF), wav.push_back(v >> 8); };
  put("RIFF"), u32(0), put("WAVE");
  put("fmt "), u32(16), u16(1), u16(2), u32(8000), u32(32000), u16(4), u16(16);
  put("LIST"), u32(3), put("abc"), wav.push_back(0);  // odd chunk sizes are padded
  put("data"), u32(16000);
  wav.resize(wav.size() + 16000);
  EXPECT_DOUBLE_EQ(*soundLengthMs(wav), 500.0);
}

TEST(SoundLength, NotASoundFile) {
  for (std::string_view text : {""sv, "hello, this is text"sv, "RIFF\0\0\0\0WAVEdata"sv}) {
    SCOPED_TRACE(text);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    EXPECT_FALSE(soundLengthMs(bytes));
  }
}

}  // namespace
}  // namespace platform
