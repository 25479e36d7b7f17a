#include "shelf_packing.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace sheets {

SheetLayout packShelves(const std::vector<std::pair<int, int>>& sizes) {
  SheetLayout layout;
  layout.places.resize(sizes.size());
  if (sizes.empty()) return layout;

  long long area = 0;
  int widest = 0;
  for (const auto& [w, h] : sizes) {
    area += (long long)(w + spriteGap) * (h + spriteGap);
    widest = std::max(widest, w + spriteGap);
  }
  // Aim for a roughly square sheet whose width is a power of two.
  int width = 64;
  while (width < widest || (long long)width * width < area) width *= 2;

  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (sizes[a].second != sizes[b].second) return sizes[a].second > sizes[b].second;
    return sizes[a].first > sizes[b].first;
  });

  int x = 0, y = 0, shelfHeight = 0;
  for (size_t index : order) {
    auto [w, h] = sizes[index];
    if (x > 0 && x + w > width) {
      y += shelfHeight + spriteGap;
      x = 0;
      shelfHeight = 0;
    }
    layout.places[index] = {x, y, w, h};
    x += w + spriteGap;
    shelfHeight = std::max(shelfHeight, h);
  }
  layout.width = width;
  layout.height = std::max(1, y + shelfHeight);
  return layout;
}

}  // namespace sheets
