// text: a line or a wrapped block of text in a named font (see text_fonts.h).
// Its box is the measured text (or the wrap width by the measured height), placed by the
// anchor; lines inside a wrapped block align left, centre or right. The glyphs are
// rasterised in white at the pixel size of the target and tinted with the fill colour, and
// are rasterised again only when text, font, size, wrap width or the target scale change.
#pragma once

#include <string>

#include "platform/display/display.h"
#include "platform/render/render_texture.h"

struct SDL_Surface;

namespace platform {

enum class TextAlign { left, center, right };

class Text : public DisplayObject {
 public:
  Text(std::string text, std::string fontName, double fontSize, double wrapWidth = 0);
  ~Text() override;

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const std::string& fontName() const { return fontName_; }
  double fontSize() const { return fontSize_; }
  void setFont(std::string fontName, double fontSize);
  double wrapWidth() const { return wrapWidth_; }
  void setWrapWidth(double width);
  void setAlign(TextAlign align);

  LocalBox localBox() const override;
  void draw(DrawList& list, const Affine& toTarget, float alpha) const override;

 private:
  // Glyph pixels at `pixelsPerPoint`; cached until something changes.
  SDL_Surface* raster(double pixelsPerPoint) const;
  void changed();

  std::string text_, fontName_;
  double fontSize_, wrapWidth_;
  TextAlign align_ = TextAlign::center;
  mutable double measuredWidth_ = -1, measuredHeight_ = 0;
  mutable SDL_Surface* raster_ = nullptr;
  mutable double rasterScale_ = 0;
  mutable RendererTexture texture_;
};

}  // namespace platform
