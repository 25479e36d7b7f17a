// wav: writes stereo samples as 16-bit PCM WAV at 44.1 kHz, with triangular dither from a
// seeded generator (so the same score always gives the same bytes).
#pragma once
#include <cstdint>
#include <string>

#include "mix.h"

namespace audio {

// False when the file cannot be written.
bool writeWav(const std::string& path, const Stereo& samples, std::uint64_t ditherSeed);

}  // namespace audio
