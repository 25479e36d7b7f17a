/*
 * Answers font and subtitle questions from constant tables searched by language code. Codes are
 * compared exactly, case included, and a code without a row of its own falls back to a shared one.
 * setCorrectFont writes the answer into the MenuFonts record that the caller owns.
 */
#include "app/localization_fonts.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "app/build_switches.h"
#include "app/device.h"

namespace {

struct LanguageFont {
  std::string_view code;  // empty: all other languages
  std::string_view ios;
  std::string_view other;
};

// The first matching row wins and the empty code matches every language, so that row must stay
// last. It also means the search in fontForLanguage always ends on a row: "fr" gets "MostraNuova"
// with the iOS names and "mostra_nuova_regular" otherwise.
constexpr std::array<LanguageFont, 5> kFonts = {{
    {"zh-Hans", kSystemFontName, kSystemFontName},
    {"ko", kSystemFontName, kSystemFontName},
    {"ja", "TTEditFont", "Stillo1Jap"},
    {"ru", "PT Sans Narrow", "PTN57F_0"},
    {"", "MostraNuova", "mostra_nuova_regular"},
}};

constexpr std::string_view kCounterFont = "Arial";

struct SubtitleSize {
  std::string_view code;
  double width, height;
};

// "en" must stay the second row, since logoSubtitleFor reaches it by position.
constexpr std::array<SubtitleSize, 12> kSubtitleSizes = {{
    {"de", 160, 14},
    {"en", 160, 14},
    {"es", 166, 14},
    {"fr", 114, 16},
    {"it", 152, 14},
    {"ja", 128, 16},
    {"ko", 68, 16},
    {"nl", 120, 14},
    {"pt-BR", 118, 16},
    {"ru", 134, 14},
    {"tr", 118, 16},
    {"zh-Hans", 48, 16},
}};

std::string upperCase(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

}  // namespace

std::string fontForLanguage(std::string_view code, bool iosFonts) {
  const auto font = std::find_if(kFonts.begin(), kFonts.end(),
                                 [&](const LanguageFont& f) { return f.code == code || f.code.empty(); });
  return std::string(iosFonts ? font->ios : font->other);
}

bool usesIosFonts(const BuildSwitches& switches, const DeviceInfo& device) {
  return switches.targetPlatform == "IOS" || device.isSimulator;
}

void setCorrectFont(MenuFonts& fonts, std::string_view code, bool iosFonts) {
  fonts.menuFont = fontForLanguage(code, iosFonts);
  fonts.fontMostraNuovaName = fonts.menuFont;
}

std::vector<std::string> fontNamesUsed(bool iosFonts) {
  std::vector<std::string> names;
  for (const LanguageFont& font : kFonts) {
    std::string name(iosFonts ? font.ios : font.other);
    // Chinese and Korean share the system font, so the five rows give four names. The counter font
    // is added below without this check, as no row uses it.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  }
  names.emplace_back(kCounterFont);
  return names;
}

LogoSubtitle logoSubtitleFor(std::string_view code) {
  auto size =
      std::find_if(kSubtitleSizes.begin(), kSubtitleSizes.end(), [&](const SubtitleSize& s) { return s.code == code; });
  // Only the English row is used for "de" and unknown codes, for the file name as well as the
  // size. "pt-BR" keeps its own row and gives "images/logo/UT_PT-BR.png" at 118 by 16.
  if (size == kSubtitleSizes.end() || size->code == "de") size = kSubtitleSizes.begin() + 1;
  return {"images/logo/UT_" + upperCase(size->code) + ".png", size->width, size->height};
}
