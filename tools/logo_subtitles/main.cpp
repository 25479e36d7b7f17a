// logo_subtitles SUBTITLES.xml RESOURCES_DIR
// Draws the logo subtitle of every language whose subtitle image is its own (German shows the
// English one) in the language's menu font at the image's size in points, and at twice that
// size for the "@2x" file. SUBTITLES.xml is a string table keyed by language code. The fonts
// are read from RESOURCES_DIR/fonts, so they must be there already.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/localization.h"
#include "app/localization_fonts.h"
#include "app/localization_languages.h"
#include "platform/text/text_fonts.h"
#include "subtitle_image.h"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "logo_subtitles: %s\n", message.c_str());
  return 1;
}

bool hasOwnImage(std::string_view code) {
  const std::string image = logoSubtitleFor(code).image;
  std::string upper(code);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return image == "images/logo/UT_" + upper + ".png";
}

std::filesystem::path withSuffix(const std::filesystem::path& png, const std::string& suffix) {
  return png.parent_path() / (png.stem().string() + suffix + ".png");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: logo_subtitles SUBTITLES.xml RESOURCES_DIR");
  const std::filesystem::path resources = argv[2];
  const std::optional<StringMap> texts = readStringTable(argv[1]);
  if (!texts) return fail(std::string(argv[1]) + " cannot be read");
  if (TTF_Init() != 0) return fail(TTF_GetError());

  platform::FontLibrary fonts;
  fonts.setResourceFolder(resources);
  std::filesystem::create_directories(resources / "images" / "logo");
  for (std::string_view code : kLanguageCodes) {
    if (!hasOwnImage(code)) continue;
    const auto text = texts->find(code);
    if (text == texts->end() || text->second.empty())
      return fail(std::string(argv[1]) + " has no subtitle for " + std::string(code));
    const std::string fontName = fontForLanguage(code, false);
    const std::string fontFile = fonts.fileFor(fontName);
    if (fontFile.empty()) return fail("font " + fontName + " is not in " + (resources / "fonts").string());
    const LogoSubtitle subtitle = logoSubtitleFor(code);
    const std::filesystem::path png = resources / subtitle.image;
    for (int scale : {1, 2}) {
      std::string error;
      SDL_Surface* image = drawSubtitle(text->second, fontFile, static_cast<int>(subtitle.width) * scale,
                                        static_cast<int>(subtitle.height) * scale, scale, SubtitleStyle{}, error);
      if (!image) return fail(std::string(code) + ": " + error);
      const std::filesystem::path file = scale == 1 ? png : withSuffix(png, "@2x");
      const int saved = IMG_SavePNG(image, file.c_str());
      SDL_FreeSurface(image);
      if (saved != 0) return fail("cannot write " + file.string() + ": " + IMG_GetError());
    }
  }
  TTF_Quit();
  return 0;
}
