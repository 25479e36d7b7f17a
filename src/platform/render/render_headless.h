// render_headless: an off-screen canvas with a software renderer, for the harness, the
// benchmarks and the tests. It needs no window and no video driver, and its pixels are
// the same on every run.
#pragma once
#include <SDL.h>

#include <memory>

#include "platform/render/render.h"

namespace platform {

class HeadlessCanvas {
 public:
  HeadlessCanvas(int width, int height);
  ~HeadlessCanvas();
  HeadlessCanvas(const HeadlessCanvas&) = delete;
  HeadlessCanvas& operator=(const HeadlessCanvas&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  Renderer& renderer() { return *renderer_; }
  Viewport viewport() const { return Viewport::forWindow(width(), height()); }

  // Draws the tree placed as a window of the same size places it.
  void drawFrame(const DisplayObject& root, Color background = {0, 0, 0, 1});
  // Pixel colour at (x, y) of the last frame, 0..255 each.
  SDL_Color pixel(int x, int y) const;
  SDL_Surface* surface() const { return surface_; }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace platform
