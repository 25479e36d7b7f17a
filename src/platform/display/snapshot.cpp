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
  PixelBox box{0, 0, w, h};
  if (direct || !splatter_.draw(*group_, place, clear_, pixels_.data(), w, h, pitch)) {
    SDL_Texture* target = textureOfSize(target_, list, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return;
    list.renderer().drawInto(target, *group_, place, pixelsPerPoint, clear_);
    if (direct) return;
    SDL_Texture* previous = SDL_GetRenderTarget(list.sdl());
    SDL_SetRenderTarget(list.sdl(), target);
    SDL_RenderReadPixels(list.sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(), pitch);
    SDL_SetRenderTarget(list.sdl(), previous);
  } else if (clear_ == Color{0, 0, 0, 0} && blendMode() != BlendMode::multiply) {
    // Around what was drawn all is clear, and stays clear through the filters, so it shows
    // nothing: only the drawn part (with the filter's reach) is filtered, uploaded and shown.
    const int reach = filter_ == SnapshotFilter::blur ? 4 * blurRadius_ + 2 : 2;
    const PixelBox drawn = splatter_.drawn();
    box = drawn.empty() ? PixelBox{0, 0, 1, 1}
                        : PixelBox{std::max(drawn.left - reach, 0), std::max(drawn.top - reach, 0),
                                   std::min(drawn.right + reach, w), std::min(drawn.bottom + reach, h)};
  }
  std::uint8_t* part = pixels_.data() + static_cast<std::size_t>(box.top) * pitch + box.left * 4;
  const int bw = box.right - box.left, bh = box.bottom - box.top;
  if (filter_ == SnapshotFilter::blur) blurPixels(part, bw, bh, pitch, blurRadius_, scratch_);
  if (filter_ == SnapshotFilter::sobel) sobelPixels(part, bw, bh, pitch, scratch_);
  unpremultiplyPixels(part, bw, bh, pitch);
  SDL_Texture* out = textureOfSize(filtered_, list, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!out) return;
  // Outside the box the texture may hold older pictures, but only the box is shown.
  const SDL_Rect rect{box.left, box.top, bw, bh};
  SDL_UpdateTexture(out, &rect, part, pitch);
  shown_ = box;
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
    // Only the part that holds anything is drawn.
    int tw = 1, th = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const LocalBox whole = localBox();
    const double kx = (whole.right - whole.left) / tw, ky = (whole.bottom - whole.top) / th;
    const LocalBox part{whole.left + shown_.left * kx, whole.top + shown_.top * ky, whole.left + shown_.right * kx,
                        whole.top + shown_.bottom * ky};
    const TexRect uv{static_cast<float>(shown_.left) / tw, static_cast<float>(shown_.top) / th,
                     static_cast<float>(shown_.right) / tw, static_cast<float>(shown_.bottom) / th};
    list.picture(texture, blendMode(), toTarget, part, uv, fillColor(), alpha);
  }
}

}  // namespace platform
