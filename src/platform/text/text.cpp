/*
 * Draws text by letting SDL_ttf rasterise it and placing the result as one tinted quad. Two
 * results are cached separately: the size measured at scale 1, which localBox() uses for layout,
 * and the surface and texture made for the scale found in draw(). Setters go through changed(),
 * which drops both, and the next localBox() or draw() rebuilds what it needs.
 */
#include "platform/text/text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/render/render_batch.h"
#include "platform/text/text_fonts.h"

namespace platform {
namespace {

int ttfAlign(TextAlign align) {
  switch (align) {
    case TextAlign::left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::center:
      return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::right:
      return TTF_WRAPPED_ALIGN_RIGHT;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

// Returns null for empty text, a missing font or a failed render; otherwise the caller owns the
// surface and must free it.
SDL_Surface* render(const std::string& text, const std::string& fontName, double fontSize, double wrapWidth,
                    TextAlign align, double scale) {
  TTF_Font* font = fonts().font(fontName, std::max(1, static_cast<int>(std::lround(fontSize * scale))));
  if (!font || text.empty()) return nullptr;
  // The alignment is stored in the font object, which the library shares between texts, so it is
  // set before each render.
  TTF_SetFontWrappedAlign(font, ttfAlign(align));
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* made = wrapWidth > 0
                          ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                           static_cast<Uint32>(std::lround(wrapWidth * scale)))
                          : TTF_RenderUTF8_Blended(font, text.c_str(), white);
  return made;
}

}  // namespace

Text::Text(std::string text, std::string fontName, double fontSize, double wrapWidth)
    : DisplayObject(Kind::text),
      text_(std::move(text)),
      fontName_(std::move(fontName)),
      fontSize_(fontSize),
      wrapWidth_(wrapWidth) {}

Text::~Text() {
  if (raster_) SDL_FreeSurface(raster_);
}

void Text::changed() {
  // -1 marks the size as not measured, because 0 is a valid result for empty text.
  measuredWidth_ = -1;
  if (raster_) SDL_FreeSurface(raster_);
  raster_ = nullptr;
  rasterScale_ = 0;
  texture_.reset();
}

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  changed();
}

void Text::setFont(std::string fontName, double fontSize) {
  fontName_ = std::move(fontName);
  fontSize_ = fontSize;
  changed();
}

void Text::setWrapWidth(double width) {
  wrapWidth_ = width;
  changed();
}

void Text::setAlign(TextAlign align) {
  align_ = align;
  changed();
}

LocalBox Text::localBox() const {
  if (measuredWidth_ < 0) {
    // Measured at one pixel per point, whatever the target, so layout never depends on it.
    measuredWidth_ = measuredHeight_ = 0;
    if (SDL_Surface* s = render(text_, fontName_, fontSize_, wrapWidth_, align_, 1)) {
      measuredWidth_ = s->w;
      measuredHeight_ = s->h;
      SDL_FreeSurface(s);
    }
    if (wrapWidth_ > 0) measuredWidth_ = wrapWidth_;
  }
  return anchoredBox(measuredWidth_, measuredHeight_);
}

SDL_Surface* Text::raster(double pixelsPerPoint) const {
  if (raster_ && rasterScale_ == pixelsPerPoint) return raster_;
  if (raster_) SDL_FreeSurface(raster_);
  // The texture was made from the surface that is being replaced, so it goes too.
  texture_.reset();
  raster_ = render(text_, fontName_, fontSize_, wrapWidth_, align_, pixelsPerPoint);
  rasterScale_ = pixelsPerPoint;
  return raster_;
}

void Text::draw(DrawList& list, const Affine& toTarget, float alpha) const {
  // The scale the text really appears at on the target, so it stays crisp when zoomed.
  const double scale = std::max(0.25, std::sqrt(std::abs(toTarget.determinant())));
  // Rounded up to a quarter step, so small zoom changes can reuse the raster: 1.3 becomes 6 / 4 =
  // 1.5.
  const double rasterScale = std::ceil(scale * 4) / 4;
  // Comes before the texture lookup because a new scale resets texture_.
  SDL_Surface* surface = raster(rasterScale);
  if (!surface) return;
  SDL_Texture* texture = texture_.get(list.serial());
  if (!texture) {
    texture = SDL_CreateTextureFromSurface(list.sdl(), surface);
    if (!texture) return;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    texture_.set(texture, list.serial());
  }
  LocalBox box = localBox();
  // A wrapped block is as wide as its wrap width; its raster may be narrower.
  const double shownWidth = surface->w / rasterScale, shownHeight = surface->h / rasterScale;
  if (wrapWidth_ > 0) {
    // A wrap width of 200 points with a raster of 150 leaves 50, so centred text moves right by 25
    // and right-aligned text by 50.
    const double slack = (box.right - box.left) - shownWidth;
    const double shift = align_ == TextAlign::left ? 0 : align_ == TextAlign::center ? slack / 2 : slack;
    box.left += shift;
  }
  box.right = box.left + shownWidth;
  box.bottom = box.top + shownHeight;
  list.quad(texture, blendMode(), toTarget, box, TexRect{}, fillColor(), alpha);
}

}  // namespace platform
