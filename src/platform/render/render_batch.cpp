/*
 * Gathers triangles in target pixels and hands them to SDL in runs that share a texture, blend
 * mode and alpha convention. Batched shapes go through use(), which flushes the pending run when
 * that state changes, and then append vertices and indices. On the software renderer some upright
 * boxes skip the run as a direct blit or fill, and these flush first so that painting order holds.
 * begin() has to come before any drawing because it sets the renderer pointers, and a last flush()
 * is needed to issue the final run.
 */
#include "platform/render/render_batch.h"

#include <algorithm>
#include <cmath>

#include "platform/display/image_library.h"
#include "platform/render/render.h"
#include "platform/render/software_triangles.h"

namespace platform {
namespace {

SDL_BlendMode sdlBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::normal:
      return SDL_BLENDMODE_BLEND;
    case BlendMode::add:
      return SDL_BLENDMODE_ADD;
    // MOD multiplies the target's colour by the source colour and ignores source alpha, so quad()
    // and picture() do not skip a multiply item whose alpha is 0.
    case BlendMode::multiply:
      return SDL_BLENDMODE_MOD;
  }
  return SDL_BLENDMODE_BLEND;
}

// The colours already carry their alpha, so the source factor is ONE. Half-transparent white is
// stored as 0.5 and gives 0.5 over black; a SRC_ALPHA factor would apply the alpha twice and give
// 0.25. Multiply has no case here and gets the normal mode.
SDL_BlendMode premultipliedBlend(BlendMode mode) {
  if (mode == BlendMode::add)
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                    SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// A 96 by 96 box reaches this, and so does one of 192 by 48.
constexpr double kLeastBlitArea = 96 * 96;  // target pixels

SDL_FPoint toPoint(Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

}  // namespace

// Pending triangles are dropped here, not drawn, so an earlier target must be flushed first. The
// old blend state may stay: with empty buffers, the next use() that differs from it flushes
// nothing.
void DrawList::begin(Renderer& renderer, SDL_Renderer* sdl, RendererSerial serial, double pixelsPerPoint) {
  renderer_ = &renderer;
  sdl_ = sdl;
  serial_ = serial;
  pixelsPerPoint_ = pixelsPerPoint;
  vertices_.clear();
  indices_.clear();
  texture_ = nullptr;
  drawCalls_ = 0;
}

SDL_Texture* DrawList::texture(Picture& picture) { return picture.texture(sdl_, serial_); }

// Only the alpha channel is faded. Clamping comes before the conversion so that an out-of-range
// value cannot wrap in a byte: an alpha of 0.5 faded by 0.5 becomes 63.75 and rounds to 64.
SDL_Color DrawList::toSdl(Color c, float alpha) {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

// Must run before a shape appends its vertices. The flush comes before the assignments because it
// draws the old run with the members as they stand.
void DrawList::use(SDL_Texture* texture, BlendMode blend, bool premultiplied) {
  if (texture == texture_ && blend == blend_ && premultiplied == premultiplied_) return;
  flush();
  texture_ = texture;
  blend_ = blend;
  premultiplied_ = premultiplied;
}

// SDL reports an unsupported custom mode as an error when it is set on a texture, so one pixel is
// enough and nothing is drawn. Both modes have to be accepted.
bool probePremultipliedBlending(SDL_Renderer* sdl) {
  SDL_Texture* probe = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!probe) return false;
  const bool supported = SDL_SetTextureBlendMode(probe, premultipliedBlend(BlendMode::normal)) == 0 &&
                         SDL_SetTextureBlendMode(probe, premultipliedBlend(BlendMode::add)) == 0;
  SDL_DestroyTexture(probe);
  return supported;
}

bool DrawList::premultipliedBlending() const { return renderer_->blendsPremultiplied(); }

void DrawList::flush() {
  if (indices_.empty()) return;
  if (texture_) {
    // The blend mode is stored on the texture itself, so it is set for each run; a blit may have
    // left another one there.
    SDL_SetTextureBlendMode(texture_, premultiplied_ ? premultipliedBlend(blend_) : sdlBlend(blend_));
  } else {
    SDL_SetRenderDrawBlendMode(sdl_, sdlBlend(blend_));
  }
  const std::vector<SDL_Vertex>* vertices = &vertices_;
  const std::vector<int>* indices = &indices_;
  if (renderer_->rasterisesInSoftware()) {
    SDL_Rect area{};
    SoftwareLimits limits;
    SDL_RenderGetViewport(sdl_, &area);
    limits.areaWidth = area.w;
    limits.areaHeight = area.h;
    // Without a texture both sizes stay 0, which makes the texel factor 1 in the fitting test.
    if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &limits.textureWidth, &limits.textureHeight);
    if (!trianglesFitSoftware(vertices_, indices_, limits)) {
      fitTrianglesForSoftware(vertices_, indices_, limits, fittedVertices_, fittedIndices_);
      vertices = &fittedVertices_;
      indices = &fittedIndices_;
    }
  }
  SDL_RenderGeometry(sdl_, texture_, vertices->data(), static_cast<int>(vertices->size()), indices->data(),
                     static_cast<int>(indices->size()));
  ++drawCalls_;
  vertices_.clear();
  indices_.clear();
}

void DrawList::quad(SDL_Texture* texture, BlendMode blend, const Affine& t, const LocalBox& box, const TexRect& uv,
                    Color color, float alpha) {
  const SDL_Color c = toSdl(color, alpha);
  if (c.a == 0 && blend != BlendMode::multiply) return;
  // SDL's software rasteriser fills triangles a pixel at a time; its blitters are several
  // times faster, so a big upright quad there is one blit. Small ones (particles) stay in
  // their run, where one call beats many.
  const double area = t.a * t.d * (box.right - box.left) * (box.bottom - box.top);
  // With no rotation, skew or flip, the scales times the box size give the exact covered area. At
  // scale 2 a 50 by 50 box covers 10000 pixels and is blitted; a 40 by 40 one covers 6400 and is
  // batched.
  if (t.b == 0 && t.c == 0 && t.a > 0 && t.d > 0 && area >= kLeastBlitArea && renderer_->rasterisesInSoftware()) {
    // The rasteriser samples the nearest texel; a linear stretch would soften the picture.
    blit(texture, blend, t, box, uv, c, true);
    return;
  }
  use(texture, blend);
  push(t, box, uv, c);
}

void DrawList::picture(SDL_Texture* texture, BlendMode blend, const Affine& t, const LocalBox& box, const TexRect& uv,
                       Color color, float alpha) {
  // quad()'s own blit test fails on the same conditions, so these cases end up in the batch.
  // Unlike quad(), the blit below has no least area.
  if (t.b != 0 || t.c != 0 || t.a <= 0 || t.d <= 0 || !renderer_->rasterisesInSoftware()) {
    quad(texture, blend, t, box, uv, color, alpha);
    return;
  }
  const SDL_Color c = toSdl(color, alpha);
  if (c.a == 0 && blend != BlendMode::multiply) return;
  blit(texture, blend, t, box, uv, c, false);
}

void DrawList::blit(SDL_Texture* texture, BlendMode blend, const Affine& t, const LocalBox& box, const TexRect& uv,
                    SDL_Color c, bool nearest) {
  // The pixels whose centres the two triangles would cover, and the texels they would sample.
  auto edge = [](double v) { return static_cast<int>(std::ceil(v - 0.5)); };
  const Point topLeft = t.apply({box.left, box.top}), bottomRight = t.apply({box.right, box.bottom});
  // Both ends round by the same rule, so boxes sharing an edge neither overlap nor leave a gap. A
  // span from 10.4 to 20.6 covers pixels 10 to 20, and its neighbour starts at 21.
  const SDL_Rect to{edge(topLeft.x), edge(topLeft.y), edge(bottomRight.x) - edge(topLeft.x),
                    edge(bottomRight.y) - edge(topLeft.y)};
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  double u0 = uv.u0 * w, v0 = uv.v0 * h, u1 = uv.u1 * w, v1 = uv.v1 * h;
  SDL_Rect area{};
  SDL_RenderGetViewport(sdl_, &area);
  // Drawing coordinates are relative to the viewport, so its own offset within the target must not
  // take part in the intersection.
  area.x = area.y = 0;
  SDL_Rect shown{};
  // An empty box also stops here, which keeps the divisions by its width and height below from
  // meeting zero.
  if (!SDL_IntersectRect(&to, &area, &shown)) return;
  if (shown.w != to.w || shown.h != to.h) {
    // A stretched blit that crosses the edge goes through a scratch surface the whole size of
    // the box; only the visible part is drawn instead.
    const double sx = (u1 - u0) / to.w, sy = (v1 - v0) / to.h;
    // The far end is worked out first because it needs the unshifted u0. For a 200-pixel box
    // starting at -50 with texels 0 to 100, of which pixels 0 to 150 show, sx is 0.5, u1 stays 100
    // and u0 becomes 25.
    u1 = u0 + (shown.x + shown.w - to.x) * sx;
    u0 += (shown.x - to.x) * sx;
    v1 = v0 + (shown.y + shown.h - to.y) * sy;
    v0 += (shown.y - to.y) * sy;
  }
  const int x0 = static_cast<int>(std::lround(u0)), y0 = static_cast<int>(std::lround(v0));
  const SDL_Rect from{x0, y0, static_cast<int>(std::lround(u1)) - x0, static_cast<int>(std::lround(v1)) - y0};
  if (from.w <= 0 || from.h <= 0) return;
  // The pending run lies underneath and may use this very texture, so it is drawn before the
  // texture's state changes.
  flush();
  SDL_ScaleMode scale = SDL_ScaleModeNearest;
  SDL_GetTextureScaleMode(texture, &scale);
  if (nearest) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture, sdlBlend(blend));
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_RenderCopy(sdl_, texture, &from, &shown);
  // Modulation stays with the texture, so it goes back to neutral for later users. The blend mode
  // needs no such reset, as flush() and blit() both set it before drawing.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  if (nearest) SDL_SetTextureScaleMode(texture, scale);
  ++drawCalls_;
}

void DrawList::premultipliedQuad(SDL_Texture* texture, BlendMode blend, const Affine& t, const LocalBox& box,
                                 Color color, float alpha) {
  use(texture, blend, true);
  // Fading a premultiplied picture scales its colours as much as its alpha.
  const float a = std::clamp(color.a * alpha, 0.0f, 1.0f);
  // One factor scales all four channels: full red with alpha 0.8, faded by 0.5, gives 0.4, so red
  // and alpha both become 102.
  const SDL_Color c = toSdl({color.r * a, color.g * a, color.b * a, 1}, a);
  if (c.a == 0) return;
  push(t, box, TexRect{}, c);
}

// Each corner is transformed separately, so rotated and skewed boxes work too. The two triangles
// share the diagonal from top left to bottom right; with 8 vertices already pending, the indices
// are 8, 9, 10, 8, 10, 11.
void DrawList::push(const Affine& t, const LocalBox& box, const TexRect& uv, SDL_Color c) {
  const int base = static_cast<int>(vertices_.size());
  vertices_.push_back({toPoint(t.apply({box.left, box.top})), c, {uv.u0, uv.v0}});
  vertices_.push_back({toPoint(t.apply({box.right, box.top})), c, {uv.u1, uv.v0}});
  vertices_.push_back({toPoint(t.apply({box.right, box.bottom})), c, {uv.u1, uv.v1}});
  vertices_.push_back({toPoint(t.apply({box.left, box.bottom})), c, {uv.u0, uv.v1}});
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void DrawList::box(BlendMode blend, const Affine& t, const LocalBox& box, Color color, float alpha) {
  const SDL_Color c = toSdl(color, alpha);
  if (t.b != 0 || t.c != 0 || t.a <= 0 || t.d <= 0 || blend == BlendMode::multiply ||
      !renderer_->rasterisesInSoftware()) {
    const Point corners[4] = {
        {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    fan(blend, t, corners, 4, color, alpha);
    return;
  }
  if (c.a == 0) return;
  // The fill goes straight to SDL, so shapes queued earlier must be drawn before it.
  flush();
  const Point topLeft = t.apply({box.left, box.top}), bottomRight = t.apply({box.right, box.bottom});
  const SDL_FRect to{static_cast<float>(topLeft.x), static_cast<float>(topLeft.y),
                     static_cast<float>(bottomRight.x - topLeft.x), static_cast<float>(bottomRight.y - topLeft.y)};
  // Opaque and normal, it only replaces what is under it.
  const bool replaces = blend == BlendMode::normal && c.a == 255;
  // The draw blend mode may be left changed, since flush() sets it again for an untextured run.
  SDL_SetRenderDrawBlendMode(sdl_, replaces ? SDL_BLENDMODE_NONE : sdlBlend(blend));
  SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(sdl_, &to);
  ++drawCalls_;
}

void DrawList::fan(BlendMode blend, const Affine& t, const Point* points, int count, Color color, float alpha) {
  if (count < 3) return;
  use(nullptr, blend);
  const SDL_Color c = toSdl(color, alpha);
  if (c.a == 0) return;
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < count; ++i) vertices_.push_back({toPoint(t.apply(points[i])), c, {0, 0}});
  // Yields count - 2 triangles: five points give (0,1,2), (0,2,3) and (0,3,4).
  for (int i = 1; i + 1 < count; ++i) {
    indices_.push_back(base);
    indices_.push_back(base + i);
    indices_.push_back(base + i + 1);
  }
}

// Offsets both ends by half the width along the normal, in local units, so the transform scales
// the thickness as well. From (0,0) to (10,0) with width 4 the corners lie at y = 2 and y = -2,
// and the ends stay flat. A zero length has no direction and would divide by zero.
void DrawList::segment(BlendMode blend, const Affine& t, Point from, Point to, double width, Color color, float alpha) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  if (length == 0 || width <= 0) return;
  const double nx = -dy / length * width / 2, ny = dx / length * width / 2;
  const Point corners[4] = {
      {from.x + nx, from.y + ny}, {to.x + nx, to.y + ny}, {to.x - nx, to.y - ny}, {from.x - nx, from.y - ny}};
  fan(blend, t, corners, 4, color, alpha);
}

}  // namespace platform
