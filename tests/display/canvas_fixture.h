// A headless 320 x 480 canvas (one pixel per point) and small generated PNG files.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/image_library.h"
#include "platform/render/render_headless.h"
#include "platform/text/text_fonts.h"

namespace display_test {

// Texts use the faces of the built resource folder.
inline void useShippedFonts() { platform::fonts().setResourceFolder(STILLO_ASSETS_DIR); }

// Saves `s` (and frees it) as `name` among the fixtures; returns its path.
inline std::string savePng(const std::string& name, SDL_Surface* s) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "display_fixtures";
  std::filesystem::create_directories(dir);
  const std::string file = (dir / name).string();
  IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  return file;
}

// Writes a PNG whose columns are filled with `columns` colours, left to right, in equal bands.
inline std::string writeBandsPng(const std::string& name, int width, int height,
                                 const std::vector<SDL_Color>& columns) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  for (int x = 0; x < width; ++x) {
    const SDL_Color c = columns[static_cast<std::size_t>(x * static_cast<int>(columns.size()) / width)];
    for (int y = 0; y < height; ++y) {
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  }
  return savePng(name, s);
}

// Writes a size x size PNG of a white disc whose alpha falls off toward its rim.
inline std::string writeDiscPng(const std::string& name, int size) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
      const double r = std::sqrt(dx * dx + dy * dy) / (size / 2.0);
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<Uint8>(r < 1 ? 255 * (1 - r * r) : 0);
    }
  }
  return savePng(name, s);
}

struct Canvas {
  platform::HeadlessCanvas canvas{320, 480};
  platform::Group root;

  Canvas() {
    platform::images().clear();
    useShippedFonts();
  }
  ~Canvas() { platform::images().clear(); }

  void draw(platform::Color background = {0, 0, 0, 1}) { canvas.drawFrame(root, background); }
  SDL_Color at(int x, int y) const { return canvas.pixel(x, y); }
};

inline void expectColor(SDL_Color actual, int r, int g, int b, int tolerance = 3) {
  EXPECT_NEAR(actual.r, r, tolerance);
  EXPECT_NEAR(actual.g, g, tolerance);
  EXPECT_NEAR(actual.b, b, tolerance);
}

}  // namespace display_test
