// Places rectangles into one image row by row ("shelves"), tallest first, with a gap between
// them so that filtering at the edges never picks up a neighbour. Deterministic: equal inputs
// give equal layouts.
#pragma once

#include <vector>

namespace sheets {

struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
};

struct SheetLayout {
  int width = 1, height = 1;
  std::vector<Placement> places;  // in the order of the sizes given
};

constexpr int spriteGap = 2;

SheetLayout packShelves(const std::vector<std::pair<int, int>>& sizes);

}  // namespace sheets
