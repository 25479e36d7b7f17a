#include "platform/display/snapshot.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render.h"

namespace platform {

Snapshot::Snapshot(double width, double height)
    : DisplayObject(Kind::snapshot), group_(std::make_unique<Group>()), width_(width), height_(height) {
  adoptInner(*group_);
}

Point Snapshot::innerOrigin() const {
  const LocalBox box = localBox();
  return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

Snapshot::~Snapshot() {
  // The contents go while the snapshot is still whole, like a group's children.
  announceRemoval(*group_);
  group_.reset();
}

void Snapshot::setFilter(SnapshotFilter filter, int blurRadius) {
  filter_ = filter;
  blurRadius_ = blurRadius;
  invalidate();
}

namespace {

// The texture in `slot`, made again unless it is there at w x h.
SDL_Texture* textureOfSize(RendererTexture& slot, const DrawList& list, int access, int w, int h) {
  SDL_Texture* texture = slot.get(list.serial());
  int tw = 0, th = 0;
  if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  if (texture && tw == w && th == h) return texture;
  texture = SDL_CreateTexture(list.sdl(), SDL_PIXELFORMAT_RGBA32, access, w, h);
  slot.set(texture, list.serial());
  return texture;
}

}  // namespace

void Snapshot::redraw(DrawList& list, double pixelsPerPoint) const {
  const int w = std::max(1, static_cast<int>(std::lround(width_ * pixelsPerPoint)));
  const int h = std::max(1, static_cast<int>(std::lround(height_ * pixelsPerPoint)));
  const Affine place{pixelsPerPoint, 0, 0, pixelsPerPoint, w / 2.0, h / 2.0};
  const int pitch = w * 4;
  const bool direct = filter_ == SnapshotFilter::none && drawsPremultiplied(list);
  if (!direct) pixels_.resize(static_cast<std::size_t>(pitch) * h);
  if (direct || !splatter_.draw(*group_, place, clear_, pixels_.data(), w, h, pitch)) {
    SDL_Texture* target = textureOfSize(target_, list, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return;
    list.renderer().drawInto(target, *group_, place, pixelsPerPoint, clear_);
    if (direct) return;
    SDL_Texture* previous = SDL_GetRenderTarget(list.sdl());
    SDL_SetRenderTarget(list.sdl(), target);
    SDL_RenderReadPixels(list.sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(), pitch);
    SDL_SetRenderTarget(list.sdl(), previous);
  }
  if (filter_ == SnapshotFilter::blur) blurPixels(pixels_.data(), w, h, pitch, blurRadius_, scratch_);
  if (filter_ == SnapshotFilter::sobel) sobelPixels(pixels_.data(), w, h, pitch, scratch_);
  unpremultiplyPixels(pixels_.data(), w, h, pitch);
  if (SDL_Texture* out = textureOfSize(filtered_, list, SDL_TEXTUREACCESS_STATIC, w, h))
    SDL_UpdateTexture(out, nullptr, pixels_.data(), pitch);
}

// The target holds premultiplied colours. Renderers that blend those draw it directly; on the
// others it goes through the same read-back as the filters and is drawn straight.
bool Snapshot::drawsPremultiplied(const DrawList& list) const {
  return blendMode() != BlendMode::multiply && list.premultipliedBlending();
}

void Snapshot::draw(DrawList& list, const Affine& toTarget, float alpha) const {
  // Beyond two pixels a point a surface's contents (a liquid, a glow) look no different on
  // screen, but every pixel more is drawn, filtered and uploaded each frame.
  constexpr double kMaxPixelsPerPoint = 2;
  const double scale =
      std::clamp(std::ceil(std::sqrt(std::abs(toTarget.determinant())) * 4) / 4, 0.25, kMaxPixelsPerPoint);
  const bool direct = filter_ == SnapshotFilter::none && drawsPremultiplied(list);
  const RendererTexture& shown = direct ? target_ : filtered_;
  if (dirty_ || scale != scale_ || !shown.get(list.serial())) {
    redraw(list, scale);
    dirty_ = false;
    scale_ = scale;
  }
  SDL_Texture* texture = shown.get(list.serial());
  if (!texture) return;
  if (direct) {
    list.premultipliedQuad(texture, blendMode(), toTarget, localBox(), fillColor(), alpha);
  } else {
    list.picture(texture, blendMode(), toTarget, localBox(), fillColor(), alpha);
  }
}

}  // namespace platform
