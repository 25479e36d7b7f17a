/*
 * Builds a whole stereo 16-bit WAV file in memory, a 44-byte header followed by interleaved left
 * and right samples, and then writes it to disk in one go. The header is written first because its
 * sizes follow from the frame count alone. That count comes from the left channel, so the right
 * one must be at least as long.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "dsp.h"

namespace audio {
namespace {
// Lowest byte first, as WAV wants: 44100 is 0xAC44 and goes out in two bytes as 44 AC.
void put(std::vector<char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void put(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

bool writeWav(const std::string& path, const Stereo& samples, std::uint64_t ditherSeed) {
  const std::uint32_t frames = static_cast<std::uint32_t>(samples.left.size());
  const std::uint32_t dataBytes = frames * 4;
  std::vector<char> out;
  out.reserve(44 + dataBytes);
  // The RIFF size leaves out its own first 8 bytes, so it is 36 plus the data: one frame gives 40
  // in a 48-byte file.
  put(out, "RIFF"), put(out, 36 + dataBytes, 4), put(out, "WAVE");
  put(out, "fmt "), put(out, 16, 4), put(out, 1, 2), put(out, 2, 2);
  put(out, static_cast<std::uint32_t>(kSampleRate), 4);
  put(out, static_cast<std::uint32_t>(kSampleRate) * 4, 4), put(out, 4, 2), put(out, 16, 2);
  put(out, "data"), put(out, dataBytes, 4);
  Random dither(ditherSeed);
  for (std::uint32_t i = 0; i < frames; ++i) {
    for (float s : {samples.left[i], samples.right[i]}) {
      const double d = dither.uniform() - dither.uniform();
      // Clamping comes after the dither, which could push a full-scale sample past the 16-bit
      // range and make it wrap round.
      const double v = std::clamp(std::round(s * 32767.0 + d), -32768.0, 32767.0);
      put(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(v)), 2);
    }
  }
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

}  // namespace audio
