// Rasterising SVG text with librsvg into a cairo image and writing it as PNG.
// Output depends only on the input bytes: no metadata, no time stamps.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

namespace content {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A transparent image of the given pixel size.
Surface blankImage(int width, int height);

// Draws the SVG so that its whole viewport fills the pixel rectangle (x, y, width, height).
void drawSvg(cairo_surface_t* target, const std::string& svgText, double x, double y, double width, double height);

void writePng(cairo_surface_t* surface, const std::string& path);

// Every drawn image is written at these pixel densities: "a.png" at one pixel a point and its
// "@2x" and "@3x" variants (the game takes "@3x" from 2.2 pixels a point, as on a full-screen
// 1920 x 1080 window or a high-DPI one).
inline constexpr int kImageScales[] = {1, 2, 3};
// "images/a.png" at scale 2 is "images/a@2x.png".
std::string scaledImagePath(const std::string& pngPath, int scale);

}  // namespace content
