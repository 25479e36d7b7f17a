// audio_file: the playing length of a sound file, read from its headers without decoding.
// The channel state machine ends a sound when this length has passed on the platform clock,
// with or without an audio device, so both backends agree on when a channel falls free.
// MP3 (MPEG audio layer III, with the encoder's gapless delay and padding when it wrote
// them) and PCM WAV are understood.
#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// Milliseconds of audio, or nothing when the bytes are no sound file we can measure.
std::optional<double> soundLengthMs(std::span<const std::uint8_t> bytes);

}  // namespace platform
