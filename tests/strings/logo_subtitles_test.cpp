/*
 * Checks the shipped subtitle images against the sizes the game expects, then makes them again
 * with the logo_subtitles program and compares the bytes. A change to the source texts, fonts or
 * sizes therefore needs the shipped images rebuilt, or one of the two tests fails.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/localization_fonts.h"
#include "app/localization_languages.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = STILLO_ASSETS_DIR;

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

int visiblePixels(SDL_Surface* image) {
  // In this format the bytes are red, green, blue, alpha on every machine, so offset 3 is the
  // alpha. Rows are stepped by pitch because they may be padded beyond four bytes per pixel.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
  int count = 0;
  for (int y = 0; y < rgba->h; ++y)
    for (int x = 0; x < rgba->w; ++x)
      if (static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3] > 0) ++count;
  SDL_FreeSurface(rgba);
  return count;
}

TEST(LogoSubtitles, EveryLanguageHasItsImageAtItsSizeAndTwice) {
  for (std::string_view code : kLanguageCodes) {
    const LogoSubtitle subtitle = logoSubtitleFor(code);
    const fs::path plain = kAssets / subtitle.image;
    const fs::path doubled = plain.parent_path() / (plain.stem().string() + "@2x.png");
    for (const auto& [file, scale] : {std::pair{plain, 1}, std::pair{doubled, 2}}) {
      SDL_Surface* image = IMG_Load(file.c_str());
      ASSERT_NE(image, nullptr) << code << ": " << file.filename() << " " << IMG_GetError();
      EXPECT_EQ(image->w, subtitle.width * scale) << file.filename();
      EXPECT_EQ(image->h, subtitle.height * scale) << file.filename();
      // The text fills a good part of the image: it was fitted, not drawn tiny.
      EXPECT_GT(visiblePixels(image), image->w * image->h / 6) << file.filename();
      SDL_FreeSurface(image);
    }
  }
}

TEST(LogoSubtitles, TheSameSourcesGiveTheSameBytes) {
  const fs::path scratch = fs::path(::testing::TempDir()) / ("logo_subtitles_" + std::to_string(getpid()));
  fs::create_directories(scratch);
  // The program is given only the scratch folder besides its source, so the shipped fonts are
  // linked into it.
  fs::create_directory_symlink(fs::absolute(kAssets / "fonts"), scratch / "fonts");
  const std::string source = std::string(STILLO_TEST_DIR) + "/../content/strings/logo_subtitles.xml";
  ASSERT_EQ(runProgram("logo_subtitles", {source, scratch.string()}), 0);
  int compared = 0;
  for (const fs::directory_entry& made : fs::directory_iterator(scratch / "images" / "logo")) {
    EXPECT_EQ(bytesOf(made.path()), bytesOf(kAssets / "images" / "logo" / made.path().filename()))
        << made.path().filename();
    ++compared;
  }
  // Twelve languages share eleven images, as German uses the English one, and each comes in two
  // sizes. The count also keeps an empty output folder from passing.
  EXPECT_EQ(compared, 22);
  // Removes the link to the fonts, not the shipped fonts behind it.
  fs::remove_all(scratch);
}

}  // namespace
