// viewport: placement of the content area (320 x 480 points) in a window.
// "zoomEven" scales the content evenly until it fills the window, centred, and crops the
// overflow; that suits windows near the content's 2:3 shape. Where it would crop more than a
// tenth of the content on either axis (a landscape screen would show a strip of the cell),
// `forWindow` fits the whole content instead and the bars beside it show whatever the scene
// draws there (backgrounds reach beyond the content) over the background colour.
// origin x/y and the visible size describe the part of the content the player sees, so
// interface laid out against the visible edges stays on the content in either placement.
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
  static Viewport fit(int pixelWidth, int pixelHeight, double contentWidth = kContentWidth,
                      double contentHeight = kContentHeight);
  // zoomEven while it crops at most a tenth of the content on each axis, otherwise fit.
  static Viewport forWindow(int pixelWidth, int pixelHeight, double contentWidth = kContentWidth,
                            double contentHeight = kContentHeight);

  Point contentToWindow(Point p) const { return {p.x * scale + offsetX, p.y * scale + offsetY}; }
  Point windowToContent(Point p) const { return {(p.x - offsetX) / scale, (p.y - offsetY) / scale}; }
  double originX() const;
  double originY() const;
  double visibleWidth() const;
  double visibleHeight() const;
  Affine contentToPixels() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
};

}  // namespace platform
