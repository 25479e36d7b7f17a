#include "subtitle_image.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace {

struct InkBox {
  int x = 0, y = 0, w = 0, h = 0;
};

InkBox inkOf(SDL_Surface* surface) {
  int left = surface->w, right = -1, top = surface->h, bottom = -1;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
      if (a == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

// The text with its outline behind it, on a transparent surface.
SDL_Surface* renderOutlined(const std::string& text, const std::string& fontFile, int pointSize, int outline,
                            const SubtitleStyle& style) {
  TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pointSize);
  TTF_Font* outlined = TTF_OpenFont(fontFile.c_str(), pointSize);
  SDL_Surface* result = nullptr;
  if (font && outlined) {
    TTF_SetFontOutline(outlined, outline);
    SDL_Surface* back = TTF_RenderUTF8_Blended(outlined, text.c_str(), style.outline);
    SDL_Surface* front = TTF_RenderUTF8_Blended(font, text.c_str(), style.fill);
    if (back && front) {
      result = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_Rect at{outline, outline, front->w, front->h};
      SDL_SetSurfaceBlendMode(front, SDL_BLENDMODE_BLEND);
      if (result) SDL_BlitSurface(front, nullptr, result, &at);
    }
    SDL_FreeSurface(back);
    SDL_FreeSurface(front);
  }
  if (font) TTF_CloseFont(font);
  if (outlined) TTF_CloseFont(outlined);
  return result;
}

}  // namespace

SDL_Surface* drawSubtitle(const std::string& text, const std::string& fontFile, int width, int height, int scale,
                          const SubtitleStyle& style, std::string& error) {
  const int outline = style.outlinePixels * scale;
  const int margin = style.marginPixels * scale;
  const int roomW = width - 2 * margin, roomH = height - 2 * margin;
  // Ink grows with the point size: search for the largest size whose ink fits.
  SDL_Surface* best = nullptr;
  InkBox bestInk;
  int fitting = 3, tooLarge = 4 * height + 1;
  while (tooLarge - fitting > 1) {
    const int pointSize = (fitting + tooLarge) / 2;
    SDL_Surface* line = renderOutlined(text, fontFile, pointSize, outline, style);
    if (!line) {
      SDL_FreeSurface(best);
      error = "cannot draw with " + fontFile + ": " + TTF_GetError();
      return nullptr;
    }
    const InkBox ink = inkOf(line);
    if (ink.w == 0) {
      SDL_FreeSurface(line);
      SDL_FreeSurface(best);
      error = "the text has no visible glyphs in " + fontFile;
      return nullptr;
    }
    if (ink.w <= roomW && ink.h <= roomH) {
      SDL_FreeSurface(best);
      best = line;
      bestInk = ink;
      fitting = pointSize;
    } else {
      SDL_FreeSurface(line);
      tooLarge = pointSize;
    }
  }
  if (!best) {
    error = "\"" + text + "\" does not fit into " + std::to_string(width) + " x " + std::to_string(height);
    return nullptr;
  }
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(image, nullptr, SDL_MapRGBA(image->format, 0, 0, 0, 0));
  SDL_Rect from{bestInk.x, bestInk.y, bestInk.w, bestInk.h};
  SDL_Rect to{(width - bestInk.w) / 2, (height - bestInk.h) / 2, bestInk.w, bestInk.h};
  SDL_SetSurfaceBlendMode(best, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(best, &from, image, &to);
  SDL_FreeSurface(best);
  return image;
}
