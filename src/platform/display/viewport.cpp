/*
 * Computes one even scale and a centring offset that place the content in a window. Both
 * placements share placed() and differ only in which of the two axis ratios they pick; forWindow
 * tries the filling one first and keeps it if little is cropped.
 */
#include "platform/display/viewport.h"

#include <algorithm>

namespace platform {
namespace {

constexpr double kMostCropped = 0.1;  // of the content, on either axis

template <class Pick>
Viewport placed(int pixelWidth, int pixelHeight, double contentWidth, double contentHeight, Pick pick) {
  Viewport v;
  // A window of zero size counts as one pixel, so the scale stays above zero and can be divided
  // by.
  v.pixelWidth = std::max(pixelWidth, 1);
  v.pixelHeight = std::max(pixelHeight, 1);
  v.contentWidth = contentWidth;
  v.contentHeight = contentHeight;
  v.scale = pick(v.pixelWidth / contentWidth, v.pixelHeight / contentHeight);
  v.offsetX = (v.pixelWidth - contentWidth * v.scale) / 2;
  v.offsetY = (v.pixelHeight - contentHeight * v.scale) / 2;
  return v;
}

// The share of the content outside the window on one axis.
double cropped(double windowPixels, double contentPixels) { return std::max(0.0, 1 - windowPixels / contentPixels); }

}  // namespace

Viewport Viewport::zoomEven(int pixelWidth, int pixelHeight, double contentWidth, double contentHeight) {
  return placed(pixelWidth, pixelHeight, contentWidth, contentHeight,
                [](double a, double b) { return std::max(a, b); });
}

Viewport Viewport::fit(int pixelWidth, int pixelHeight, double contentWidth, double contentHeight) {
  return placed(pixelWidth, pixelHeight, contentWidth, contentHeight,
                [](double a, double b) { return std::min(a, b); });
}

Viewport Viewport::forWindow(int pixelWidth, int pixelHeight, double contentWidth, double contentHeight) {
  const Viewport even = zoomEven(pixelWidth, pixelHeight, contentWidth, contentHeight);
  // The tiny allowance lets a crop of exactly a tenth pass despite rounding. For 320 x 480
  // content, a 640 x 1136 window would need scale 2.367 and crop 15.5% of the width, so it gets
  // fit: scale 2 and offsetY 88.
  const bool cropsLittle = cropped(even.pixelWidth, contentWidth * even.scale) <= kMostCropped + 1e-12 &&
                           cropped(even.pixelHeight, contentHeight * even.scale) <= kMostCropped + 1e-12;
  return cropsLittle ? even : fit(pixelWidth, pixelHeight, contentWidth, contentHeight);
}

// A negative offset means cropping; with bars the offset is positive and the origin stays 0.
double Viewport::originX() const { return std::max(0.0, -offsetX / scale); }
double Viewport::originY() const { return std::max(0.0, -offsetY / scale); }
double Viewport::visibleWidth() const { return std::min(contentWidth, pixelWidth / scale); }
double Viewport::visibleHeight() const { return std::min(contentHeight, pixelHeight / scale); }

}  // namespace platform
