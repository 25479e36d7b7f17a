/*
 * Runs the snapshot pixel filters on small buffers of four bytes a pixel, rows packed without
 * padding, so the pitch is w * 4. The filters change the buffer in place, and one scratch vector
 * is handed from call to call, so what an earlier call left in it must not show in a later result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "platform/display/snapshot_filters.h"

using namespace platform;

namespace {

std::vector<std::uint8_t> image(int w, int h, std::uint8_t value) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), value);
}

std::uint8_t& at(std::vector<std::uint8_t>& px, int w, int x, int y, int c) {
  return px[static_cast<std::size_t>((y * w + x) * 4 + c)];
}

}  // namespace

TEST(SnapshotFilters, SobelClearsFlatAreasAndKeepsEdges) {
  const int w = 8, h = 8;
  auto px = image(w, h, 200);
  std::vector<std::uint8_t> scratch;
  sobelPixels(px.data(), w, h, w * 4, scratch);
  EXPECT_EQ(std::accumulate(px.begin(), px.end(), 0), 0) << "a flat picture has no edges";

  px = image(w, h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 4; x < w; ++x) at(px, w, x, y, 0) = 255;  // a vertical edge in red
  // The step lies between columns 3 and 4, so those two see both sides of it, while columns 1 and
  // 6 see a single value.
  sobelPixels(px.data(), w, h, w * 4, scratch);
  EXPECT_EQ(at(px, w, 1, 4, 0), 0);
  EXPECT_EQ(at(px, w, 3, 4, 0), 255);
  EXPECT_EQ(at(px, w, 4, 4, 0), 255);
  EXPECT_EQ(at(px, w, 6, 4, 0), 0);
  EXPECT_EQ(at(px, w, 3, 4, 1), 0) << "channels are filtered on their own";
}

TEST(SnapshotFilters, BlurSpreadsABrightSpotSymmetricallyAndKeepsFlatAreas) {
  const int w = 15, h = 15;
  auto px = image(w, h, 0);
  at(px, w, 7, 7, 3) = 255;
  std::vector<std::uint8_t> scratch;
  blurPixels(px.data(), w, h, w * 4, 2, scratch);
  EXPECT_GT(at(px, w, 7, 7, 3), at(px, w, 8, 7, 3));
  EXPECT_GT(at(px, w, 9, 7, 3), 0);
  EXPECT_EQ(at(px, w, 9, 7, 3), at(px, w, 5, 7, 3));
  EXPECT_EQ(at(px, w, 7, 9, 3), at(px, w, 9, 7, 3));
  EXPECT_EQ(at(px, w, 14, 14, 3), 0);

  auto flat = image(w, h, 90);
  // Flat right up to the border: counting samples outside the picture as zero would darken the
  // rim.
  blurPixels(flat.data(), w, h, w * 4, 3, scratch);
  EXPECT_EQ(flat, image(w, h, 90));
}

TEST(SnapshotFilters, UnpremultiplyingRestoresStraightColours) {
  // With alpha 100, 50 becomes 50 * 255 / 100 = 127.5, rounded to 128, and 100 becomes 255. Pixels
  // with alpha 0 or 255 stay unchanged.
  std::vector<std::uint8_t> px = {50, 100, 0, 100, 9, 9, 9, 0, 10, 20, 30, 255};
  unpremultiplyPixels(px.data(), 3, 1, 12);
  EXPECT_EQ(px, (std::vector<std::uint8_t>{128, 255, 0, 100, 9, 9, 9, 0, 10, 20, 30, 255}));
}
