// localization_fonts: what each language decides besides its texts: the font of every menu,
// alert and comic text, and the subtitle image under the game's logo.
//
// Font names resolve to files of the resource folder's "fonts" folder (see
// platform/text_fonts.h). iOS builds and the simulator use the names of that platform's
// installed faces; every other build uses the names of the shipped files. Chinese and
// Korean use the platform's system face, which this game ships as kSystemFontName.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct BuildSwitches;
struct DeviceInfo;

inline constexpr std::string_view kSystemFontName = "SystemFont";

struct MenuFonts {
  std::string menuFont;             // every menu, alert and comic text
  std::string fontMostraNuovaName;  // read by the alert theme when it is loaded
};

std::string fontForLanguage(std::string_view code, bool iosFonts);

// Whether the iOS names apply: builds for "IOS" and runs in the simulator.
bool usesIosFonts(const BuildSwitches& switches, const DeviceInfo& device);

// Both menu font names for the language.
void setCorrectFont(MenuFonts& fonts, std::string_view code, bool iosFonts);

// Every font name the game can ask for: the menu fonts of all languages and the fixed
// "Arial" of the in-game counters and times.
std::vector<std::string> fontNamesUsed(bool iosFonts);

struct LogoSubtitle {
  std::string image;  // resource path, "images/logo/UT_EN.png"
  double width = 0;   // points
  double height = 0;
};

// "de" and "en" share the English image; every other code has its own (a code that is not one
// of the twelve gets the English one).
LogoSubtitle logoSubtitleFor(std::string_view code);
