#include "platform/display/viewport.h"

#include <algorithm>

namespace platform {

Viewport Viewport::zoomEven(int pixelWidth, int pixelHeight, double contentWidth, double contentHeight) {
  Viewport v;
  v.pixelWidth = std::max(pixelWidth, 1);
  v.pixelHeight = std::max(pixelHeight, 1);
  v.contentWidth = contentWidth;
  v.contentHeight = contentHeight;
  v.scale = std::max(v.pixelWidth / contentWidth, v.pixelHeight / contentHeight);
  v.offsetX = (v.pixelWidth - contentWidth * v.scale) / 2;
  v.offsetY = (v.pixelHeight - contentHeight * v.scale) / 2;
  return v;
}

}  // namespace platform
