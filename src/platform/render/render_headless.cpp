/*
 * Draws frames into a memory surface through SDL's software renderer and reads single pixels back.
 * If the SDL renderer cannot be created, the Renderer stays null, ok() reports false and
 * drawFrame() does nothing.
 */
#include "platform/render/render_headless.h"

#include <string>

#include "platform/runtime/console.h"

namespace platform {

HeadlessCanvas::HeadlessCanvas(int width, int height)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)) {
  if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
  if (!sdl_) {
    console(std::string("Software renderer could not be created: ") + SDL_GetError());
    return;
  }
  renderer_ = std::make_unique<Renderer>(sdl_);
}

HeadlessCanvas::~HeadlessCanvas() {
  // The Renderer borrows the SDL renderer, which in turn draws into the surface, so they are
  // released in that order.
  renderer_.reset();
  if (sdl_) SDL_DestroyRenderer(sdl_);
  SDL_FreeSurface(surface_);
}

void HeadlessCanvas::drawFrame(const DisplayObject& root, Color background) {
  if (!renderer_) return;
  renderer_->drawFrame(root, viewport(), background);
  // Presenting makes SDL carry out queued drawing, so pixel() sees the whole frame.
  SDL_RenderPresent(sdl_);
}

SDL_Color HeadlessCanvas::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace platform
