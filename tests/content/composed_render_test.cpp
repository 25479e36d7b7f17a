// kptool render --composed: a menu document as the game shows it at rest, on the grey screen
// without its own background colour, over the big wheel.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "content_scene.h"

namespace {

using Rgb = std::array<int, 3>;

Rgb pixel(const std::filesystem::path& picture, int x, int y) {
  SDL_Surface* loaded = IMG_Load(picture.string().c_str());
  if (!loaded) return {-1, -1, -1};
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  const auto* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x * 4;
  const Rgb rgb{p[0], p[1], p[2]};
  SDL_FreeSurface(image);
  return rgb;
}

int render(const std::string& arguments) {
  const std::string command = std::string(STILLO_BIN_DIR) + "/kptool --resources " + shippedAssets.string() +
                              " render " + arguments + " 2>/dev/null";
  return std::system(command.c_str());
}

TEST(ComposedRender, MenuStandsOnTheGreyScreenOverTheWheel) {
  const std::filesystem::path dir = testing::TempDir();
  const auto plain = dir / "menu_plain.png", composed = dir / "menu_composed.png";
  ASSERT_EQ(render("MenuMain.pkps " + plain.string()), 0);
  ASSERT_EQ(render("MenuMain.pkps " + composed.string() + " --composed"), 0);
  // Below the buttons nothing of the menu is drawn: the document's dark background, or the grey.
  const Rgb dark = pixel(plain, 160, 470), grey = pixel(composed, 160, 470);
  EXPECT_LT(dark[0], 40);
  EXPECT_EQ(grey, (Rgb{208, 208, 208}));
  // The wheel's dark iron rim crosses the top of the screen.
  EXPECT_LT(pixel(composed, 160, 75)[0], 120);
  EXPECT_NE(render("MenuMain.pkps " + composed.string() + " --composed extra"), 0);
}

}  // namespace
