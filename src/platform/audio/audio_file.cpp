/*
 * Works out how long a WAV or MP3 file plays by reading its headers, without decoding any audio.
 * soundLengthMs() picks the format by its tags. The WAV path divides the data bytes by the frame
 * size and rate; the MP3 path skips a leading tag, finds the first frame, and takes the frame
 * count from an information frame or counts the frames itself. An empty result means that no
 * length could be found.
 */
#include "platform/audio/audio_file.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Does no bounds check; callers make sure that at + count lies within the data. The same holds for
// readLittleEndian().
std::uint32_t readBigEndian(Bytes b, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | b[at + i];
  return value;
}

std::uint32_t readLittleEndian(Bytes b, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | b[at + i];
  return value;
}

bool hasTag(Bytes b, std::size_t at, const char* tag) {
  const std::size_t n = std::strlen(tag);
  return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

// --- WAV: RIFF chunks, "fmt " gives the frame size and rate, "data" the byte count.
std::optional<double> wavLengthMs(Bytes b) {
  std::uint32_t rate = 0, blockAlign = 0;
  // Skips "RIFF", the overall size and "WAVE", 12 bytes in all, to reach the first chunk.
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = readLittleEndian(b, at + 4, 4);
    if (hasTag(b, at, "fmt ") && size >= 16 && at + 8 + 16 <= b.size()) {
      // Chunk contents start 8 bytes in; the sample rate lies 4 bytes into them and the block size
      // 12.
      rate = readLittleEndian(b, at + 12, 4);
      blockAlign = readLittleEndian(b, at + 20, 2);
    } else if (hasTag(b, at, "data")) {
      // The format must come before the data, as the length cannot be worked out without it.
      if (rate == 0 || blockAlign == 0) return std::nullopt;
      // The stated size is capped at the bytes really present, so a cut-off file gets the length
      // it still has. At 44100 Hz with 4-byte blocks, 176400 bytes are 44100 blocks, or 1000 ms.
      const std::size_t available = std::min<std::size_t>(size, b.size() - at - 8);
      return 1000.0 * static_cast<double>(available / blockAlign) / rate;
    }
    // Chunks start at even offsets: one of 5 bytes is followed by a padding byte, so the step is 8
    // + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

// --- MP3: a run of layer III frame headers.
struct FrameHeader {
  int sampleRate = 0;
  int samplesPerFrame = 0;
  std::size_t length = 0;    // bytes, header included
  std::size_t sideInfo = 0;  // bytes of side information after the header
};

std::optional<FrameHeader> readFrameHeader(Bytes b, std::size_t at) {
  if (at + 4 > b.size() || b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0) return std::nullopt;
  const int version = (b[at + 1] >> 3) & 3;  // 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
  const int layer = (b[at + 1] >> 1) & 3;    // 1 is layer III
  const int bitrateIndex = b[at + 2] >> 4;
  const int rateIndex = (b[at + 2] >> 2) & 3;
  const int padding = (b[at + 2] >> 1) & 1;
  const bool mono = (b[at + 3] >> 6) == 3;
  // Turns away the reserved version and sample rate, layers other than III, and bit rate indexes 0
  // (free format) and 15 (invalid), for which the tables give no usable frame length.
  if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;

  static constexpr std::array<int, 15> kMpeg1Kbps{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static constexpr std::array<int, 15> kMpeg2Kbps{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static constexpr std::array<int, 3> kMpeg1Rates{44100, 48000, 32000};
  const bool mpeg1 = version == 3;
  FrameHeader h;
  // MPEG 2 halves the MPEG 1 rates and MPEG 2.5 quarters them: 44100 becomes 22050 or 11025.
  h.sampleRate = kMpeg1Rates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  h.samplesPerFrame = mpeg1 ? 1152 : 576;
  const int bitrate = 1000 * (mpeg1 ? kMpeg1Kbps : kMpeg2Kbps)[bitrateIndex];
  // Bytes per frame are samples / 8 * bit rate / sample rate, rounded down. At 128 kbit/s and
  // 44100 Hz that is 144 * 128000 / 44100 = 417, or 418 with the padding byte.
  h.length = static_cast<std::size_t>((mpeg1 ? 144 : 72) * bitrate / h.sampleRate + padding);
  h.sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  return h;
}

// The tag size uses 7 bits of each byte and leaves out the 10-byte header and the optional footer.
// Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the audio starts at 267.
std::size_t skipId3v2(Bytes b) {
  if (!hasTag(b, 0, "ID3") || b.size() < 10) return 0;
  const std::size_t size = (std::size_t(b[6] & 0x7F) << 21) | (std::size_t(b[7] & 0x7F) << 14) |
                           (std::size_t(b[8] & 0x7F) << 7) | std::size_t(b[9] & 0x7F);
  const bool footer = (b[5] & 0x10) != 0;
  return 10 + size + (footer ? 10 : 0);
}

// The first frame may be an encoder information frame ("Xing"/"Info") that carries no audio:
// its frame count, and in the encoder's own extension the delay and padding in samples.
struct InfoFrame {
  std::optional<std::uint32_t> frames;
  std::uint32_t trimmedSamples = 0;
};

// The tag sits right after the frame header and side information. An information frame cut short
// still returns a value, so the caller knows to skip it.
std::optional<InfoFrame> readInfoFrame(Bytes b, std::size_t frameAt, const FrameHeader& h) {
  const std::size_t at = frameAt + 4 + h.sideInfo;
  if (!hasTag(b, at, "Xing") && !hasTag(b, at, "Info")) return std::nullopt;
  if (at + 8 > b.size()) return InfoFrame{};
  const std::uint32_t flags = readBigEndian(b, at + 4, 4);
  InfoFrame info;
  std::size_t field = at + 8;
  if ((flags & 1) && field + 4 <= b.size()) info.frames = readBigEndian(b, field, 4);
  // Each flag bit announces an optional field, and the encoder's extension follows the last one
  // present. With all four set it starts 4 + 4 + 100 + 4 = 112 bytes further on.
  field += (flags & 1 ? 4 : 0) + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
  if (field + 24 <= b.size() && hasTag(b, field, "LAME")) {
    const std::uint32_t delayAndPadding = readBigEndian(b, field + 21, 3);
    // Two 12-bit numbers share the three bytes: the delay in the upper half, the padding in the
    // lower.
    info.trimmedSamples = (delayAndPadding >> 12) + (delayAndPadding & 0xFFF);
  }
  return info;
}

std::optional<double> mp3LengthMs(Bytes b) {
  std::size_t at = skipId3v2(b);
  // Tolerate a little junk before the first frame, as decoders do.
  const std::size_t searchEnd = std::min(b.size(), at + 4096);
  while (at < searchEnd && !readFrameHeader(b, at)) ++at;
  const auto first = readFrameHeader(b, at);
  if (!first) return std::nullopt;

  std::uint64_t frames = 0;
  std::uint32_t trimmed = 0;
  if (const auto info = readInfoFrame(b, at, *first)) {
    trimmed = info->trimmedSamples;
    if (info->frames) frames = *info->frames;
    at += first->length;
  }
  // Without a stated count the frames are walked from header to header. The walk stops at the
  // first bytes that are no frame, such as a trailing tag, and leaves out a last frame that is cut
  // short.
  if (frames == 0) {
    for (auto h = readFrameHeader(b, at); h && at + h->length <= b.size(); h = readFrameHeader(b, at)) {
      ++frames;
      at += h->length;
    }
  }
  if (frames == 0) return std::nullopt;
  const std::uint64_t samples = frames * first->samplesPerFrame;
  // With 100 frames of 1152 samples and 1576 trimmed, 113624 samples remain, about 2576.5 ms at
  // 44100 Hz. Trimming more than there is gives 0, where unsigned subtraction would wrap around.
  const std::uint64_t audible = samples > trimmed ? samples - trimmed : 0;
  return 1000.0 * static_cast<double>(audible) / first->sampleRate;
}

}  // namespace

// Whatever is not tagged as WAV is tried as MP3, which fails if no frame header turns up near the
// start.
std::optional<double> soundLengthMs(std::span<const std::uint8_t> bytes) {
  if (hasTag(bytes, 0, "RIFF") && hasTag(bytes, 8, "WAVE")) return wavLengthMs(bytes);
  return mp3LengthMs(bytes);
}

}  // namespace platform
