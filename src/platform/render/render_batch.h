// render_batch: the list of textured triangles one frame is drawn with.
// Display objects append geometry in target pixels; consecutive items with the same texture
// and blend mode join one SDL_RenderGeometry call. The buffers keep their capacity from frame
// to frame, so a steady scene draws without allocating.
#pragma once
#include <SDL.h>

#include <vector>

#include "platform/display/display.h"
#include "platform/render/render_texture.h"

namespace platform {

class Picture;
class Renderer;

// Texture coordinates of a quad's corners (left, top, right, bottom), 0..1.
struct TexRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Whether an SDL renderer takes the custom blend modes premultiplied textures need.
bool probePremultipliedBlending(SDL_Renderer* sdl);

class DrawList {
 public:
  DrawList() = default;

  void begin(Renderer& renderer, SDL_Renderer* sdl, RendererSerial serial, double pixelsPerPoint);
  // Draws what is pending; called before the target changes and at the end of a frame.
  void flush();

  Renderer& renderer() const { return *renderer_; }
  SDL_Renderer* sdl() const { return sdl_; }
  RendererSerial serial() const { return serial_; }
  // Device pixels per content point of the current target (texts rasterise at this scale).
  double pixelsPerPoint() const { return pixelsPerPoint_; }
  SDL_Texture* texture(Picture& picture);

  // The box of a local rectangle mapped by `toTarget`, coloured and alpha-faded.
  void quad(SDL_Texture* texture, BlendMode blend, const Affine& toTarget, const LocalBox& box, const TexRect& uv,
            Color color, float alpha);
  // As quad(), but an unrotated box on the software renderer is one blit stretched with the
  // texture's own scale mode.
  void picture(SDL_Texture* texture, BlendMode blend, const Affine& toTarget, const LocalBox& box, const TexRect& uv,
               Color color, float alpha);
  // The same for a texture whose colours are already multiplied by its alpha (an off-screen
  // target); only where premultipliedBlending() holds.
  void premultipliedQuad(SDL_Texture* texture, BlendMode blend, const Affine& toTarget, const LocalBox& box,
                         Color color, float alpha);
  // Whether the renderer blends premultiplied textures (normal and additive modes).
  bool premultipliedBlending() const;
  // An untextured rectangle; unrotated on the software renderer it is one fill, far faster
  // than its two triangles for a big one.
  void box(BlendMode blend, const Affine& toTarget, const LocalBox& box, Color color, float alpha);
  // An untextured convex polygon given as a fan around its first point.
  void fan(BlendMode blend, const Affine& toTarget, const Point* points, int count, Color color, float alpha);
  // A thick line segment as an untextured quad.
  void segment(BlendMode blend, const Affine& toTarget, Point from, Point to, double width, Color color, float alpha);

  int drawCalls() const { return drawCalls_; }

 private:
  void use(SDL_Texture* texture, BlendMode blend, bool premultiplied = false);
  void blit(SDL_Texture* texture, BlendMode blend, const Affine& t, const LocalBox& box, const TexRect& uv, SDL_Color c,
            bool nearest);
  void push(const Affine& t, const LocalBox& box, const TexRect& uv, SDL_Color c);
  static SDL_Color toSdl(Color color, float alpha);

  Renderer* renderer_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  RendererSerial serial_ = 0;
  double pixelsPerPoint_ = 1;
  SDL_Texture* texture_ = nullptr;
  BlendMode blend_ = BlendMode::normal;
  bool premultiplied_ = false;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<SDL_Vertex> fittedVertices_;  // the software rasteriser's safe copy, when needed
  std::vector<int> fittedIndices_;
  int drawCalls_ = 0;
};

}  // namespace platform
