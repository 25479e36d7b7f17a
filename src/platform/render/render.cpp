/*
 * Draws a tree of display objects through SDL to the window, a texture, a surface or a PNG file.
 * These routes all meet in drawTree, which picks a draw list by nesting depth, fills it from the
 * root and flushes it. A set of live renderer serials, shared by the whole process, tells a
 * texture whether the renderer it belongs to still exists.
 */
#include "platform/render/render.h"

#include <SDL_image.h>

#include <algorithm>
#include <unordered_set>

#include "platform/runtime/console.h"

namespace platform {
namespace {

std::unordered_set<RendererSerial>& liveRenderers() {
  static std::unordered_set<RendererSerial> live;
  return live;
}

// Clamped first, since converting an out-of-range float to Uint8 is undefined. Adding 0.5 rounds
// to nearest: 0.5 becomes 128.
Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

// Serials start at 1, leaving 0 for a texture without a renderer, and are not handed out twice, so
// a new renderer is not mistaken for an old one.
RendererSerial registerRenderer() {
  static RendererSerial next = 1;
  liveRenderers().insert(next);
  return next++;
}

void unregisterRenderer(RendererSerial serial) { liveRenderers().erase(serial); }

bool isRendererAlive(RendererSerial serial) { return liveRenderers().count(serial) != 0; }

void RendererTexture::reset() {
  // SDL frees a renderer's textures along with it, so once the renderer is gone the pointer is
  // only forgotten.
  if (texture_ && isRendererAlive(serial_)) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  serial_ = 0;
}

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl), serial_(registerRenderer()) {}

Renderer::~Renderer() {
  // Textures made for this renderer are freed with it; from now on they are never touched.
  unregisterRenderer(serial_);
}

void Renderer::drawTree(const DisplayObject& root, const Affine& toTarget, double pixelsPerPoint) {
  if (depth_ >= static_cast<int>(std::size(lists_))) return;  // snapshots nested too deep
  DrawList& list = lists_[depth_];
  list.begin(*this, sdl_, serial_, pixelsPerPoint);
  // Raised before drawing, so a drawInto made from within root.draw takes the next list and leaves
  // this half-filled one alone.
  ++depth_;
  if (root.isShown()) root.draw(list, toTarget * root.localTransform(), static_cast<float>(root.alpha()));
  // Must happen before the caller switches the render target, or the pending calls would land
  // elsewhere.
  list.flush();
  --depth_;
  drawCalls_ += list.drawCalls();
}

void Renderer::draw(const DisplayObject& root, const Affine& contentToTarget, double pixelsPerPoint) {
  drawCalls_ = 0;
  drawTree(root, contentToTarget, pixelsPerPoint);
}

void Renderer::drawFrame(const DisplayObject& root, const Viewport& viewport, Color background) {
  SDL_SetRenderTarget(sdl_, nullptr);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, byte(background.r), byte(background.g), byte(background.b), byte(background.a));
  SDL_RenderClear(sdl_);
  draw(root, viewport.contentToPixels(), viewport.scale);
}

void Renderer::drawInto(SDL_Texture* target, const DisplayObject& root, const Affine& contentToTarget,
                        double pixelsPerPoint, Color background) {
  // Remembered so that a snapshot taken in mid-frame returns to whatever was being drawn to.
  SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
  SDL_SetRenderTarget(sdl_, target);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, byte(background.r), byte(background.g), byte(background.b), byte(background.a));
  SDL_RenderClear(sdl_);
  drawTree(root, contentToTarget, pixelsPerPoint);  // its calls count toward the frame's
  SDL_SetRenderTarget(sdl_, previous);
}

// The caller owns the returned surface and must free it; null means that the target, the surface
// or the reading failed.
SDL_Surface* Renderer::capture(const DisplayObject& root, int width, int height, const Affine& contentToTarget,
                               double pixelsPerPoint, Color background) {
  SDL_Texture* target = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!target) {
    console(std::string("Off-screen target could not be created: ") + SDL_GetError());
    return nullptr;
  }
  drawCalls_ = 0;
  drawInto(target, root, contentToTarget, pixelsPerPoint, background);
  SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
  // drawInto has put the old target back, and SDL reads pixels from the current one, so the
  // texture is selected again.
  SDL_SetRenderTarget(sdl_, target);
  if (pixels && SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->pixels, pixels->pitch) != 0) {
    SDL_FreeSurface(pixels);
    pixels = nullptr;
  }
  SDL_SetRenderTarget(sdl_, previous);
  SDL_DestroyTexture(target);
  return pixels;
}

// Uses one pixel per point and no transform, so the image size does not depend on the window.
bool Renderer::saveContentPng(const DisplayObject& root, const std::string& file, Color background) {
  SDL_Surface* pixels =
      capture(root, static_cast<int>(kContentWidth), static_cast<int>(kContentHeight), Affine{}, 1, background);
  if (!pixels) return false;
  const bool saved = IMG_SavePNG(pixels, file.c_str()) == 0;
  if (!saved) console("Screenshot could not be written: " + file);
  SDL_FreeSurface(pixels);
  return saved;
}

}  // namespace platform
