#include "platform/display/snapshot_filters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// One box pass along rows (dx = 4) or columns (dx = pitch) from `from` into `to`.
void boxPass(const std::uint8_t* from, std::uint8_t* to, int length, int lines, int step, int lineStep, int radius) {
  const int window = 2 * radius + 1;
  for (int line = 0; line < lines; ++line) {
    const std::uint8_t* src = from + line * lineStep;
    std::uint8_t* dst = to + line * lineStep;
    for (int c = 0; c < 4; ++c) {
      int sum = 0;
      for (int i = -radius; i <= radius; ++i) sum += src[std::clamp(i, 0, length - 1) * step + c];
      for (int i = 0; i < length; ++i) {
        dst[i * step + c] = static_cast<std::uint8_t>((sum + window / 2) / window);
        sum += src[std::min(i + radius + 1, length - 1) * step + c] - src[std::max(i - radius, 0) * step + c];
      }
    }
  }
}

}  // namespace

void unpremultiplyPixels(std::uint8_t* pixels, int width, int height, int pitch) {
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = pixels + static_cast<std::size_t>(y) * pitch;
    for (int x = 0; x < width; ++x, p += 4) {
      const int a = p[3];
      if (a == 0 || a == 255) continue;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::min(255, (p[c] * 255 + a / 2) / a));
    }
  }
}

void blurPixels(std::uint8_t* pixels, int width, int height, int pitch, int radius,
                std::vector<std::uint8_t>& scratch) {
  if (radius <= 0 || width <= 0 || height <= 0) return;
  scratch.resize(static_cast<std::size_t>(pitch) * height);
  for (int pass = 0; pass < 2; ++pass) {
    boxPass(pixels, scratch.data(), width, height, 4, pitch, radius);
    boxPass(scratch.data(), pixels, height, width, pitch, 4, radius);
  }
}

void sobelPixels(std::uint8_t* pixels, int width, int height, int pitch, std::vector<std::uint8_t>& scratch) {
  if (width <= 0 || height <= 0) return;
  scratch.assign(pixels, pixels + static_cast<std::size_t>(pitch) * height);
  auto at = [&](int x, int y, int c) {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return static_cast<int>(scratch[static_cast<std::size_t>(y) * pitch + x * 4 + c]);
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 4; ++c) {
        const int gx = at(x + 1, y - 1, c) + 2 * at(x + 1, y, c) + at(x + 1, y + 1, c) - at(x - 1, y - 1, c) -
                       2 * at(x - 1, y, c) - at(x - 1, y + 1, c);
        const int gy = at(x - 1, y + 1, c) + 2 * at(x, y + 1, c) + at(x + 1, y + 1, c) - at(x - 1, y - 1, c) -
                       2 * at(x, y - 1, c) - at(x + 1, y - 1, c);
        const double magnitude = std::sqrt(static_cast<double>(gx * gx + gy * gy));
        pixels[static_cast<std::size_t>(y) * pitch + x * 4 + c] = static_cast<std::uint8_t>(std::min(255.0, magnitude));
      }
    }
  }
}

}  // namespace platform
