// render: draws a display tree with an SDL renderer.
// The same code draws into a window (through a Viewport) and into off-screen targets: the
// harness's screenshots, snapshots, and the headless canvas the tests read pixels from.
// Textures are made on first use from the pictures' pixels and kept until the renderer goes.
#pragma once
#include <SDL.h>

#include <string>

#include "platform/display/display.h"
#include "platform/display/viewport.h"
#include "platform/render/render_batch.h"

namespace platform {

class Renderer {
 public:
  // Does not own the SDL renderer; it must outlive this object.
  explicit Renderer(SDL_Renderer* sdl);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdl() const { return sdl_; }
  RendererSerial serial() const { return serial_; }

  // Clears to `background` and draws the tree through the viewport (without presenting).
  void drawFrame(const DisplayObject& root, const Viewport& viewport, Color background);
  // Draws into the current target; `contentToTarget` maps content points to target pixels.
  void draw(const DisplayObject& root, const Affine& contentToTarget, double pixelsPerPoint);
  // Renders into an off-screen target of the given pixel size and reads it back (RGBA32).
  // The caller frees the surface. Null when the renderer cannot make targets.
  SDL_Surface* capture(const DisplayObject& root, int width, int height, const Affine& contentToTarget,
                       double pixelsPerPoint, Color background);
  // The content area at one pixel per point as a PNG file.
  bool saveContentPng(const DisplayObject& root, const std::string& file, Color background);

  // Draws a subtree into a texture target (snapshots); keeps the outer frame's batch intact.
  void drawInto(SDL_Texture* target, const DisplayObject& root, const Affine& contentToTarget, double pixelsPerPoint,
                Color background);

  // SDL_RenderGeometry calls of the last frame or capture, snapshots included.
  int drawCallsLastFrame() const { return drawCalls_; }
  // Whether premultiplied textures can be blended directly (the software renderer cannot).
  bool blendsPremultiplied() {
    if (premultiplied_ < 0) premultiplied_ = probePremultipliedBlending(sdl_) ? 1 : 0;
    return premultiplied_ == 1;
  }
  // Whether SDL draws with its software rasteriser (its triangles need fitting, see
  // software_triangles.h).
  bool rasterisesInSoftware() {
    if (software_ < 0) {
      SDL_RendererInfo info{};
      software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) ? 1 : 0;
    }
    return software_ == 1;
  }

 private:
  void drawTree(const DisplayObject& root, const Affine& toTarget, double pixelsPerPoint);

  SDL_Renderer* sdl_;
  RendererSerial serial_;
  DrawList lists_[4];  // one per nesting level of off-screen drawing
  int depth_ = 0;
  int drawCalls_ = 0;
  int premultiplied_ = -1;  // not asked yet
  int software_ = -1;
};

}  // namespace platform
