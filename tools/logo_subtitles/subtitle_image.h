// subtitle_image: one line of text drawn as large as fits into a fixed-size transparent image.
// The text's ink (not its line box) is fitted and centred, so every language's subtitle fills
// its documented size whatever the font's ascent and descent. The same text, font and size
// always give the same pixels.
#pragma once
#include <SDL.h>

#include <string>

struct SubtitleStyle {
  SDL_Color fill{242, 222, 178, 255};  // warm lamplight
  SDL_Color outline{38, 24, 16, 255};
  int outlinePixels = 1;  // per pixel of scale
  int marginPixels = 1;
};

// A surface of width × height pixels (the caller frees it); null with a message on failure.
SDL_Surface* drawSubtitle(const std::string& text, const std::string& fontFile, int width, int height, int scale,
                          const SubtitleStyle& style, std::string& error);
