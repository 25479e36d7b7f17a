// The shipped string tables: complete, translated, and fitting the screens that show them.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "app/localization.h"
#include "app/localization_fonts.h"
#include "app/localization_languages.h"
#include "platform/runtime/console.h"
#include "platform/files/open_address.h"
#include "platform/text/text_fonts.h"

namespace {

const std::filesystem::path kAssets = STILLO_ASSETS_DIR;

// With twoDigits, numbers below 10 get a leading zero: "Comic panel 01" to "Comic panel 12" for a
// count of 12, but "Tip 1" to "Tip 9" without it.
std::vector<std::string> numberedKeys(const std::string& prefix, int count, bool twoDigits) {
  std::vector<std::string> keys;
  for (int i = 1; i <= count; ++i)
    keys.push_back(prefix + (twoDigits && i < 10 ? "0" : "") + std::to_string(i));
  return keys;
}

// Every key the game asks for.
std::vector<std::string> gameKeys() {
  std::vector<std::string> keys = {
      "play", "options", "more apps", "sfx on", "sfx off", "credits", "reset game", "language",
      "larkspin domain", "larkspin link", "new record!", "you did it!", "game over!", ": all levels solved!",
      "Congratulations!", "Play levels again to get better!", "OK", "no thanks", "Need help?", "skip level",
      "Tip 1 - Rotation", "Tip 2 - Stillo Button HERO", "Tip 3 - Rotate both ways", "Tip 4 - use buttons",
      "Tip 5 - autorotation", "Tip 6 - skip levels", "Tip 7 - portals", "Tip 8 - rocket fuel",
      "Tip 9 - smart batteries", "Game Center", "User is not logged into Game Center", "Google Play Games",
      "User is not logged into Google Play Games", "Fail", "Network Error", "Please check your internet connection",
      "Connection timed out", "Web page not loaded!", "Solve all levels first", "leaderboards",
      "Now upload world time - APPLE", "Now upload world time - GOOGLE", "Now upload world time",
      "High Score Reported!", "SHOW LEADERBOARDS", "uncompressing data error", "uncompressing data",
      "Watch level help videos!", ""};
  for (const auto& group : {numberedKeys("credits text ", 15, false), numberedKeys("world0", 4, false),
                            numberedKeys("Tip ", 9, false), numberedKeys("Comic panel ", 12, true)})
    keys.insert(keys.end(), group.begin(), group.end());
  return keys;
}

// Keys whose text may be empty: the empty key, and the credit lines the layout leaves empty.
bool mayBeEmpty(std::string_view code, std::string_view key) {
  return key.empty() || (code != "ru" && (key == "credits text 14" || key == "credits text 15"));
}

// One Localizer, loaded in the suite's setup, serves all its tests, which only read it. A derived
// fixture inherits the setup and loads the tables again for its own suite.
class ShippedTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::ConsoleCapture console;
    localizer_ = new Localizer;
    localizer_->initiate(kAssets);
    // Lines ending in .xml do not count as problems; whatever else is printed while loading is
    // kept, and the first test demands that nothing was.
    for (const std::string& line : console.lines())
      if (!line.ends_with(".xml")) consoleProblems_.push_back(line);
  }
  static void TearDownTestSuite() { delete localizer_; }

  // Throws for a missing table, so the test using it fails with the language named instead of
  // following a null pointer.
  static const StringMap& table(std::string_view code) {
    const StringMap* table = localizer_->getLanguage(languageTableName(code));
    if (!table) throw std::runtime_error("no table for " + std::string(code));
    return *table;
  }

  static Localizer* localizer_;
  static std::vector<std::string> consoleProblems_;
};
Localizer* ShippedTables::localizer_ = nullptr;
std::vector<std::string> ShippedTables::consoleProblems_;

TEST_F(ShippedTables, IndexListsTheTwelveLanguagesAndEveryTableReads) {
  std::vector<std::string> expected;
  for (std::string_view code : kLanguageCodes) expected.push_back(languageTableName(code));
  EXPECT_EQ(localizer_->settings().languages, expected);
  EXPECT_EQ(localizer_->settings().defaultLanguage, "language_en");
  EXPECT_EQ(consoleProblems_, std::vector<std::string>{});
  for (std::string_view code : kLanguageCodes) EXPECT_NE(localizer_->getLanguage(languageTableName(code)), nullptr) << code;
}

TEST_F(ShippedTables, EnglishHoldsEveryKeyTheGameAsksFor) {
  for (const std::string& key : gameKeys()) EXPECT_TRUE(table("en").contains(key)) << '"' << key << '"';
}

TEST_F(ShippedTables, EveryLanguageHasExactlyTheKeysOfEnglishWithTexts) {
  const StringMap& english = table("en");
  for (std::string_view code : kLanguageCodes) {
    const StringMap& language = table(code);
    for (const auto& [key, text] : english) {
      const auto entry = language.find(key);
      if (entry == language.end()) {
        ADD_FAILURE() << code << " lacks \"" << key << '"';
        continue;
      }
      EXPECT_EQ(entry->second.empty(), mayBeEmpty(code, key)) << code << " \"" << key << '"';
      EXPECT_NE(entry->second, kMissingString) << code << " \"" << key << '"';
    }
    // The first loop finds keys the language lacks, this one keys it has beyond English; together
    // they make the two sets equal.
    for (const auto& [key, text] : language)
      EXPECT_TRUE(english.contains(key)) << code << " has \"" << key << "\", which English has not";
  }
}

TEST_F(ShippedTables, EveryOtherLanguageIsTranslated) {
  // Names of components, "OK" and the like stay as they are; the rest must differ from English.
  const StringMap& english = table("en");
  for (std::string_view code : kLanguageCodes) {
    if (code == "en") continue;
    int same = 0, compared = 0;
    for (const auto& [key, text] : table(code)) {
      // Empty texts say nothing about translation, so they count on neither side.
      if (text.empty()) continue;
      ++compared;
      if (text == english.at(key)) ++same;
    }
    // Fewer than a fifth may match: of 60 texts 11 pass, as 55 < 60, while 12 fail, as 60 is not
    // below 60. Multiplying avoids the rounding of an integer division.
    EXPECT_LT(same * 5, compared) << code << ": " << same << " of " << compared << " texts are the English ones";
  }
}

TEST_F(ShippedTables, EveryManualLinkOpensAFileOfTheResources) {
  for (std::string_view code : kLanguageCodes) {
    const std::string link = table(code).at("larkspin link");
    EXPECT_TRUE(platform::browserAddress(link, kAssets)) << code << ": " << link;
  }
}

TEST_F(ShippedTables, TheManualsLinksLeadToShippedFiles) {
  int links = 0;
  for (const std::filesystem::directory_entry& page : std::filesystem::directory_iterator(kAssets / "manual")) {
    std::ifstream in(page.path());
    const std::string html{std::istreambuf_iterator<char>(in), {}};
    // Each search resumes one character past the last match. The 6 is the length of the searched
    // text, so start is the first character of the target.
    for (std::size_t at = html.find("href=\""); at != std::string::npos; at = html.find("href=\"", at + 1)) {
      const std::size_t start = at + 6, end = html.find('"', start);
      std::string target = html.substr(start, end - start);
      // Anchors within the page and web links name no shipped file.
      if (target.starts_with("#") || target.starts_with("http")) continue;
      // Drops the anchor, so "tips.html#portals" is looked up as "tips.html"; without a '#', find
      // gives npos and the whole target stays.
      target = target.substr(0, target.find('#'));
      // Links are relative to the manual folder but browserAddress resolves against the resources,
      // hence the prefix.
      EXPECT_TRUE(platform::browserAddress("manual/" + target, kAssets)) << page.path().filename() << ": " << target;
      ++links;
    }
  }
  // Without a lower bound the test would also pass if no link were found at all.
  EXPECT_GE(links, 12);
}

// The fonts: every name resolves to a shipped face that draws every character of its texts.
class ShippedFonts : public ShippedTables {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    library_.setResourceFolder(kAssets);
  }
  void TearDown() override {
    // Fonts have to be closed while the library is still running, so this loop comes before
    // TTF_Quit.
    for (auto& [name, font] : open_) TTF_CloseFont(font);
    TTF_Quit();
  }
  // Opens each name and size once and keeps the font in open_ until TearDown, so callers must not
  // close it. A failed open is kept too, as null.
  TTF_Font* open(const std::string& name, int size) {
    const std::string key = name + "@" + std::to_string(size);
    if (!open_.contains(key)) {
      const std::string file = library_.fileFor(name);
      open_[key] = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), size);
    }
    return open_[key];
  }

  platform::FontLibrary library_;
  std::map<std::string, TTF_Font*> open_;
};

// Decodes UTF-8 by reading the length of each sequence from its lead byte; the text must be well
// formed, as nothing here checks it.
std::vector<Uint32> codePoints(const std::string& text) {
  std::vector<Uint32> points;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Strips the length bits from the lead byte; the loop then adds six bits per following byte.
    // For the bytes C3 A9, C3 & 1F is 3, and 3 << 6 | 29 is E9, which is U+00E9.
    Uint32 point = length == 1 ? lead : lead & (0x7F >> length);
    // The bound on i + k keeps a sequence cut off at the end from reading past the text.
    for (int k = 1; k < length && i + k < text.size(); ++k) point = (point << 6) | (text[i + k] & 0x3F);
    points.push_back(point);
    i += length;
  }
  return points;
}

TEST_F(ShippedFonts, EveryFontNameResolvesToAShippedFace) {
  for (bool iosFonts : {false, true})
    for (const std::string& name : fontNamesUsed(iosFonts)) {
      EXPECT_FALSE(library_.fileFor(name).empty()) << name << " has no file in fonts/";
      EXPECT_NE(open(name, 16), nullptr) << name << ": " << TTF_GetError();
    }
  EXPECT_FALSE(library_.fileFor("default").empty()) << "the text module's fallback face";
}

TEST_F(ShippedFonts, EachLanguagesFontDrawsEveryCharacterOfItsTexts) {
  for (std::string_view code : kLanguageCodes) {
    TTF_Font* font = open(fontForLanguage(code, false), 16);
    ASSERT_NE(font, nullptr) << code;
    // A set counts each character once and is sorted, so its first entry is the lowest code point.
    // Control characters such as the newline are skipped below, since they need no glyph.
    std::set<Uint32> missing;
    for (const auto& [key, text] : table(code))
      for (Uint32 point : codePoints(text))
        if (point >= 0x20 && !TTF_GlyphIsProvided32(font, point)) missing.insert(point);
    EXPECT_TRUE(missing.empty()) << code << " misses " << missing.size() << " characters, the first U+" << std::hex
                                 << (missing.empty() ? 0 : *missing.begin());
  }
}

TEST_F(ShippedFonts, CreditLinesFitTheScreenWidth) {
  // Russian shows 15 lines at 16 points, every other language 13 at 14.
  for (std::string_view code : kLanguageCodes) {
    const bool russian = code == "ru";
    TTF_Font* font = open(fontForLanguage(code, false), russian ? 16 : 14);
    ASSERT_NE(font, nullptr);
    for (int line = 1; line <= (russian ? 15 : 13); ++line) {
      const std::string text = table(code).at("credits text " + std::to_string(line));
      int width = 0, height = 0;
      ASSERT_EQ(TTF_SizeUTF8(font, text.c_str(), &width, &height), 0);
      EXPECT_LE(width, 310) << code << " credits line " << line << ": " << text;
    }
  }
}

}  // namespace
