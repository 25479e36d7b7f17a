/*
 * Draws a group of upright images into a premultiplied RGBA buffer without the renderer. draw()
 * first turns each shown child into a pixel rectangle and a packed tint, and returns false before
 * changing a pixel if one does not qualify; only then does it clear the buffer and blend. For each
 * rectangle stamp() finds or builds a resampled, tinted copy of the picture frame, kept in stamps_
 * between calls, and blendRow lays its visible part over what is there, in child order.
 */
#include "platform/display/snapshot_splat.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/display/image_library.h"
#include "platform/display/image_sheet.h"
#include "platform/display/vector_clones.h"

namespace platform {

namespace {

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Red lands in the lowest byte, so on a little-endian machine the number lies in memory as R, G,
// B, A.
std::uint32_t packed(Color c) {
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | static_cast<std::uint32_t>(byte(c.a)) << 24;
}

// A stamp has at most this many pixels a side; bigger images go through the renderer.
constexpr int kMaxStampSide = 128;
// Distinct stamps kept; a liquid needs one or two.
constexpr std::size_t kMaxStamps = 16;

// Premultiplied "over": each byte keeps (255 - the stamp's alpha) / 255 of what was there.
VECTOR_CLONES void blendRow(std::uint8_t* __restrict dst, const std::uint8_t* __restrict colour,
                            const std::uint8_t* __restrict keep, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    // Gives the product divided by 255, rounded, without a division: 200 * 127 is 25400, v is
    // 25528, v >> 8 is 99, and 25627 >> 8 is 100 (25400 / 255 is 99.6).
    const unsigned v = dst[i] * keep[i] + 128u;
    dst[i] = static_cast<std::uint8_t>(colour[i] + ((v + (v >> 8)) >> 8));
  }
}

}  // namespace

// The returned pointer holds only until the next call, which may clear or regrow stamps_. The tint
// in the key includes alpha, so a fading image needs a new stamp for each step of its alpha.
const ImageSplatter::Stamp* ImageSplatter::stamp(const Picture& picture, int frame, int width, int height,
                                                 std::uint32_t tint, const double source[4]) {
  for (const Stamp& s : stamps_) {
    if (s.picture == &picture && s.frame == frame && s.width == width && s.height == height && s.tint == tint)
      return &s;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture.surface(), SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return nullptr;
  if (stamps_.size() >= kMaxStamps) stamps_.clear();
  Stamp& s = stamps_.emplace_back(Stamp{&picture, frame, width, height, tint, {}, {}});
  s.colour.resize(static_cast<std::size_t>(width) * height * 4);
  s.keep.resize(s.colour.size());
  const float tr = (tint & 255) / 255.0f, tg = (tint >> 8 & 255) / 255.0f, tb = (tint >> 16 & 255) / 255.0f,
              ta = (tint >> 24) / 255.0f;
  // Each stamp pixel averages the source pixels it covers (premultiplied, so edges stay clean).
  const double stepX = source[2] / width, stepY = source[3] / height;
  for (int y = 0; y < height; ++y) {
    const int sy0 = std::clamp(static_cast<int>(source[1] + y * stepY), 0, rgba->h - 1);
    // Rounding outward takes in partly covered source rows, and the lower bound keeps at least one
    // when the picture is enlarged. Columns work alike: with 10 source pixels for 4 stamp pixels
    // the step is 2.5, so stamp pixel 0 averages 0 to 2 and pixel 1 averages 2 to 4.
    const int sy1 = std::clamp(static_cast<int>(std::ceil(source[1] + (y + 1) * stepY)), sy0 + 1, rgba->h);
    for (int x = 0; x < width; ++x) {
      const int sx0 = std::clamp(static_cast<int>(source[0] + x * stepX), 0, rgba->w - 1);
      const int sx1 = std::clamp(static_cast<int>(std::ceil(source[0] + (x + 1) * stepX)), sx0 + 1, rgba->w);
      float r = 0, g = 0, b = 0, a = 0;
      for (int v = sy0; v < sy1; ++v) {
        const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + v * rgba->pitch + sx0 * 4;
        for (int u = sx0; u < sx1; ++u, p += 4) {
          const float pa = p[3] / 255.0f;
          r += p[0] * pa, g += p[1] * pa, b += p[2] * pa, a += pa;
        }
      }
      const float n = static_cast<float>((sy1 - sy0) * (sx1 - sx0));
      // Clear source pixels count in n but add nothing: untinted, one opaque red and one clear
      // pixel give alpha 0.5, so red and alpha are stored as 128 and keep as 127.
      const float alpha = a / n * ta;
      std::uint8_t* out = &s.colour[(static_cast<std::size_t>(y) * width + x) * 4];
      out[0] = byte(r / n / 255.0f * tr * ta);
      out[1] = byte(g / n / 255.0f * tg * ta);
      out[2] = byte(b / n / 255.0f * tb * ta);
      out[3] = byte(alpha);
      std::uint8_t* keep = &s.keep[(static_cast<std::size_t>(y) * width + x) * 4];
      std::fill(keep, keep + 4, static_cast<std::uint8_t>(255 - out[3]));
    }
  }
  SDL_FreeSurface(rgba);
  return &s;
}

bool ImageSplatter::draw(const Group& group, const Affine& place, Color clear, std::uint8_t* pixels, int width,
                         int height, int pitch) {
  std::vector<Placement>& placements = placements_;
  placements.clear();
  const Affine toGroup = place * group.localTransform();
  const float groupAlpha = static_cast<float>(group.alpha());
  if (group.isShown()) {
    for (std::size_t i = 0; i < group.numChildren(); ++i) {
      const DisplayObject& child = group.child(i);
      if (!child.isShown()) continue;
      if (child.kind() != DisplayObject::Kind::image || child.blendMode() != BlendMode::normal) return false;
      const auto& image = static_cast<const Image&>(child);
      if (!image.hasPicture() || !image.sheet()->picture()->surface()) return false;
      const Affine m = toGroup * image.localTransform();
      // A stamp can only be scaled and shifted, so rotated, skewed or mirrored images are refused.
      if (m.b != 0 || m.c != 0 || m.a <= 0 || m.d <= 0) return false;
      const LocalBox box = image.keptBox();
      // Each edge is rounded by itself, so images that share an edge meet without a gap or
      // overlap.
      const Placement p{&image,
                        static_cast<int>(std::lround(m.a * box.left + m.tx)),
                        static_cast<int>(std::lround(m.d * box.top + m.ty)),
                        static_cast<int>(std::lround(m.a * box.right + m.tx)),
                        static_cast<int>(std::lround(m.d * box.bottom + m.ty)),
                        0};
      if (p.right - p.left > kMaxStampSide || p.bottom - p.top > kMaxStampSide) return false;
      Color tint = image.fillColor();
      tint.a *= groupAlpha * static_cast<float>(image.alpha());
      placements.push_back(p);
      placements.back().tint = packed(tint);
    }
  }

  // The colour is stored as given, so `clear` must already be premultiplied. A hidden group still
  // gets this far and leaves a cleared buffer.
  const std::uint32_t fill = packed(clear);
  for (int y = 0; y < height; ++y) std::fill_n(reinterpret_cast<std::uint32_t*>(pixels + y * pitch), width, fill);
  // Starts inside out, so the first rectangle replaces it whole and empty() holds when nothing is
  // drawn.
  drawn_ = {width, height, 0, 0};
  for (const Placement& p : placements) {
    if (p.right <= p.left || p.bottom <= p.top) continue;
    const Image& image = *p.image;
    const Picture& picture = *image.sheet()->picture();
    const SheetFrame& f = image.sheet()->frame(image.sheetFrame());
    const double ppp = picture.pixelsPerPoint();
    const double source[4] = {f.x * ppp, f.y * ppp, f.width * ppp, f.height * ppp};
    const int w = p.right - p.left, h = p.bottom - p.top;
    const Stamp* s = stamp(picture, image.sheetFrame(), w, h, p.tint, source);
    if (!s) continue;
    const int x0 = std::max(p.left, 0), x1 = std::min(p.right, width);
    const int y0 = std::max(p.top, 0), y1 = std::min(p.bottom, height);
    if (x1 <= x0 || y1 <= y0) continue;
    drawn_ = {std::min(drawn_.left, x0), std::min(drawn_.top, y0), std::max(drawn_.right, x1),
              std::max(drawn_.bottom, y1)};
    const int bytes = (x1 - x0) * 4;
    for (int y = y0; y < y1; ++y) {
      // Skips what the buffer's edge cuts off: with p.left at -3 and x0 at 0, each row starts at
      // stamp pixel 3.
      const std::size_t from = (static_cast<std::size_t>(y - p.top) * w + (x0 - p.left)) * 4;
      blendRow(pixels + y * pitch + x0 * 4, &s->colour[from], &s->keep[from], bytes);
    }
  }
  return true;
}

}  // namespace platform
