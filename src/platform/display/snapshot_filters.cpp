// The filters work on whole rows of bytes: a pixel's channels are four bytes apart, so a row
// is one flat array and a filter one loop over it. Edges are handled once per row or column
// (the picture's border pixels repeat outward) rather than per pixel, and the arithmetic is in
// small integers and single precision: these are the loops the compiler turns into vector code.
#include "platform/display/snapshot_filters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/display/vector_clones.h"

namespace platform {
namespace {

VECTOR_CLONES void addRow(std::uint16_t* __restrict sums, const std::uint8_t* __restrict row, std::ptrdiff_t length) {
  for (std::ptrdiff_t i = 0; i < length; ++i) sums[i] = static_cast<std::uint16_t>(sums[i] + row[i]);
}

VECTOR_CLONES void writeMean(std::uint8_t* __restrict out, const std::uint16_t* __restrict sums, std::ptrdiff_t length,
                             float inverse) {
  for (std::ptrdiff_t i = 0; i < length; ++i) out[i] = static_cast<std::uint8_t>(sums[i] * inverse + 0.5f);
}

// The mean of `count` rows of bytes, row k starting at rows[k], summed in `sums`.
void meanOfRows(const std::uint8_t* const* rows, int count, std::uint8_t* out, std::ptrdiff_t length,
                std::uint16_t* sums) {
  std::fill(sums, sums + length, 0);
  for (int k = 0; k < count; ++k) addRow(sums, rows[k], length);
  writeMean(out, sums, length, 1.0f / static_cast<float>(count));
}

// One box pass down the columns from `from` into `to`: rows beyond the picture repeat its
// first or last.
void boxDown(const std::uint8_t* from, std::uint8_t* to, int width, int height, int pitch, int radius,
             std::vector<std::uint16_t>& sums, std::vector<const std::uint8_t*>& rows) {
  rows.resize(static_cast<std::size_t>(2 * radius + 1));
  for (int y = 0; y < height; ++y) {
    for (int k = -radius; k <= radius; ++k) {
      rows[k + radius] = from + static_cast<std::size_t>(std::clamp(y + k, 0, height - 1)) * pitch;
    }
    meanOfRows(rows.data(), 2 * radius + 1, to + static_cast<std::size_t>(y) * pitch, width * 4, sums.data());
  }
}

// One box pass along the rows from `from` into `to`: each row is copied with `radius` repeats
// of its end pixels on either side, and its shifted copies are the rows to average.
void boxAcross(const std::uint8_t* from, std::uint8_t* to, int width, int height, int pitch, int radius,
               std::vector<std::uint16_t>& sums, std::vector<const std::uint8_t*>& rows,
               std::vector<std::uint8_t>& padded) {
  const int rowBytes = width * 4;
  padded.resize(static_cast<std::size_t>(rowBytes + 8 * radius));
  rows.resize(static_cast<std::size_t>(2 * radius + 1));
  for (int k = 0; k <= 2 * radius; ++k) rows[k] = padded.data() + 4 * k;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = from + static_cast<std::size_t>(y) * pitch;
    for (int k = 0; k < radius; ++k) {
      std::memcpy(padded.data() + 4 * k, row, 4);
      std::memcpy(padded.data() + 4 * (radius + width + k), row + rowBytes - 4, 4);
    }
    std::memcpy(padded.data() + 4 * radius, row, static_cast<std::size_t>(rowBytes));
    meanOfRows(rows.data(), 2 * radius + 1, to + static_cast<std::size_t>(y) * pitch, rowBytes, sums.data());
  }
}

// Each byte of a row against the same channel of its neighbours, four bytes apart. The
// kernel is separable: a column's smoothed sum and its difference, taken once per byte, give
// both gradients.
VECTOR_CLONES void sobelRow(const std::uint8_t* __restrict above, const std::uint8_t* __restrict middle,
                            const std::uint8_t* __restrict below, std::uint8_t* __restrict out, std::ptrdiff_t length,
                            std::int16_t* __restrict smooth, std::int16_t* __restrict difference) {
  for (std::ptrdiff_t i = -4; i < length + 4; ++i) {
    smooth[i] = static_cast<std::int16_t>(above[i] + 2 * middle[i] + below[i]);
    difference[i] = static_cast<std::int16_t>(below[i] - above[i]);
  }
  for (std::ptrdiff_t i = 0; i < length; ++i) {
    const float gx = static_cast<float>(smooth[i + 4] - smooth[i - 4]);
    const float gy = static_cast<float>(difference[i - 4] + 2 * difference[i] + difference[i + 4]);
    out[i] = static_cast<std::uint8_t>(std::min(255.0f, std::sqrt(gx * gx + gy * gy)));
  }
}

}  // namespace

static VECTOR_CLONES void unpremultiplyRow(std::uint8_t* __restrict p, int width, const float* __restrict scales) {
  for (int x = 0; x < width; ++x) {
    const float scale = scales[p[4 * x + 3]];
    for (int c = 0; c < 3; ++c) p[4 * x + c] = static_cast<std::uint8_t>(std::min(255.0f, p[4 * x + c] * scale + 0.5f));
  }
}

void unpremultiplyPixels(std::uint8_t* pixels, int width, int height, int pitch) {
  static const auto scales = [] {
    std::array<float, 256> table{};
    table[0] = 1;  // clear pixels keep what they hold
    for (int a = 1; a < 256; ++a) table[a] = 255.0f / static_cast<float>(a);
    return table;
  }();
  for (int y = 0; y < height; ++y) unpremultiplyRow(pixels + static_cast<std::size_t>(y) * pitch, width, scales.data());
}

void blurPixels(std::uint8_t* pixels, int width, int height, int pitch, int radius,
                std::vector<std::uint8_t>& scratch) {
  if (radius <= 0 || width <= 0 || height <= 0) return;
  thread_local std::vector<std::uint16_t> sums;
  thread_local std::vector<const std::uint8_t*> rows;
  thread_local std::vector<std::uint8_t> padded;
  sums.resize(static_cast<std::size_t>(width) * 4);
  scratch.resize(static_cast<std::size_t>(pitch) * height);
  for (int pass = 0; pass < 2; ++pass) {
    boxDown(pixels, scratch.data(), width, height, pitch, radius, sums, rows);
    boxAcross(scratch.data(), pixels, width, height, pitch, radius, sums, rows, padded);
  }
}

void sobelPixels(std::uint8_t* pixels, int width, int height, int pitch, std::vector<std::uint8_t>& scratch) {
  if (width <= 0 || height <= 0) return;
  // A copy with a one-pixel border of repeated edge pixels, so that every pixel has all eight
  // neighbours.
  const int rowBytes = width * 4, paddedPitch = rowBytes + 8;
  scratch.resize(static_cast<std::size_t>(paddedPitch) * (height + 2));
  thread_local std::vector<std::int16_t> columns;
  columns.resize(2 * static_cast<std::size_t>(paddedPitch));
  for (int y = -1; y <= height; ++y) {
    const std::uint8_t* from = pixels + static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * pitch;
    std::uint8_t* to = scratch.data() + static_cast<std::size_t>(y + 1) * paddedPitch;
    std::memcpy(to, from, 4);
    std::memcpy(to + 4, from, static_cast<std::size_t>(rowBytes));
    std::memcpy(to + 4 + rowBytes, from + rowBytes - 4, 4);
  }
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* above = scratch.data() + static_cast<std::size_t>(y) * paddedPitch + 4;
    sobelRow(above, above + paddedPitch, above + 2 * paddedPitch, pixels + static_cast<std::size_t>(y) * pitch,
             rowBytes, columns.data() + 4, columns.data() + paddedPitch + 4);
  }
}

}  // namespace platform
