// viewport: "zoomEven" placement of the content area in a window.
// The content (320 x 480 points) is scaled evenly until it fills the window, centred, and the
// overflow is cropped. origin x/y are the content coordinates of the visible area's top-left
// corner: 0 when nothing is cropped on that axis.
#pragma once
#include "platform/display/display_math.h"

namespace platform {

inline constexpr double kContentWidth = 320;
inline constexpr double kContentHeight = 480;
inline constexpr int kFramesPerSecond = 60;

struct Viewport {
  int pixelWidth = 320, pixelHeight = 480;
  double contentWidth = kContentWidth, contentHeight = kContentHeight;
  double scale = 1;                 // device pixels per content point
  double offsetX = 0, offsetY = 0;  // window pixel of content point (0, 0)

  static Viewport zoomEven(int pixelWidth, int pixelHeight, double contentWidth = kContentWidth,
                           double contentHeight = kContentHeight);

  Point contentToWindow(Point p) const { return {p.x * scale + offsetX, p.y * scale + offsetY}; }
  Point windowToContent(Point p) const { return {(p.x - offsetX) / scale, (p.y - offsetY) / scale}; }
  double originX() const { return -offsetX / scale; }
  double originY() const { return -offsetY / scale; }
  double visibleWidth() const { return pixelWidth / scale; }
  double visibleHeight() const { return pixelHeight / scale; }
  Affine contentToPixels() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
};

}  // namespace platform
