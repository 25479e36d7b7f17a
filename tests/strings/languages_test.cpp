/*
 * Checks the language rules piece by piece, without a menu or a game context: which code is chosen
 * at start, which comes next, and which font and subtitle belong to it. Most tests walk a table of
 * inputs and expected results, with the input in the failure message. Codes such as "de" and table
 * names such as "language_de" are different things here, and languageTableName turns the first
 * into the second.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/build_switches.h"
#include "app/device.h"
#include "app/localization.h"
#include "app/localization_fonts.h"
#include "app/localization_languages.h"
#include "app/settings_store.h"

namespace {

// The two inputs are treated differently. A device language is matched loosely: case is ignored,
// and "pt-pt" becomes "pt-BR". A stored value has to be an exact code: "pt", "EN" and "klingon"
// all give English, even though the device says German.
TEST(LanguageChoice, StoredChoiceWinsThenTheDeviceThenEnglish) {
  const struct {
    const char* stored;
    const char* device;
    const char* code;
  } cases[] = {
      {"not set", "pt", "pt-BR"},    {"not set", "pt-pt", "pt-BR"}, {"not set", "PT", "pt-BR"},
      {"not set", "zh", "zh-Hans"},  {"not set", "zh-tw", "zh-Hans"}, {"not set", "en", "en"},
      {"not set", "DE", "de"},       {"not set", "no", "en"},       {"not set", "da", "en"},
      {"not set", "", "en"},         {"not set", "ko", "ko"},       {"ja", "de", "ja"},
      {"zh-Hans", "en", "zh-Hans"},  {"pt", "de", "en"},             {"klingon", "de", "en"},
      {"EN", "de", "en"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(chooseStartLanguage(c.stored, c.device), c.code) << c.stored << " / " << c.device;
}

TEST(LanguageChoice, DeviceLanguageIsThePreferredLocalesLanguageInLowerCase) {
  const struct {
    const char* locales;
    const char* language;
  } cases[] = {{"pt_BR,en_US", "pt"}, {"DE", "de"}, {"zh_Hans_CN", "zh"}, {"ja", "ja"}};
  for (const auto& c : cases) {
    // SDL takes its preferred locales from this hint when it is set, so the result doesn't depend
    // on the machine running the test. From "pt_BR,en_US" the first entry is used and its country
    // dropped, leaving "pt".
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, c.locales);
    EXPECT_EQ(deviceLanguage(), c.language) << c.locales;
  }
  SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "pt_PT");
  EXPECT_EQ(chooseStartLanguage("not set", deviceLanguage()), "pt-BR");
  // Hints belong to the whole process, so one left set would change the device language for later
  // tests in the same program.
  SDL_ResetHint(SDL_HINT_PREFERRED_LOCALES);
}

TEST(LanguageChoice, CycleVisitsEveryLanguageAndFireBuildsSkipKorean) {
  std::string table = "language_de";
  std::vector<std::string> visited;
  for (std::size_t step = 0; step < kLanguageCodes.size(); ++step) {
    const auto next = nextLanguageCode(table, "ANDROID");
    ASSERT_TRUE(next);
    visited.push_back(*next);
    // The cycle is asked with a table name but answers with a code, so the answer is converted
    // before the next step. A bare code is not accepted, as the "ja" case at the end shows.
    table = languageTableName(*next);
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"en", "es", "fr", "it", "ja", "ko", "pt-BR", "nl", "zh-Hans",
                                               "ru", "tr", "de"}));
  EXPECT_EQ(nextLanguageCode("language_ja", "FIRE"), "pt-BR");
  // A Fire build that is already on Korean still moves on to Portuguese; only entering Korean is
  // ruled out.
  EXPECT_EQ(nextLanguageCode("language_ko", "FIRE"), "pt-BR");
  EXPECT_EQ(nextLanguageCode("language_ja", "IOS"), "ko");
  EXPECT_EQ(nextLanguageCode("language_xx", "ANDROID"), std::nullopt);
  EXPECT_EQ(nextLanguageCode("ja", "ANDROID"), std::nullopt);
}

TEST(LanguageChoice, StartUpMakesTheTableCurrentAndSetsTheFontWithoutStoring) {
  Localizer localizer;
  // The tables have to be read before the choice is made, since only a table that was read can
  // become current.
  localizer.initiate(std::filesystem::path(STILLO_TEST_DIR) / "strings" / "fixtures" / "tables");
  SettingsStore settings;
  settings.saveSetting("language", "de");
  MenuFonts fonts;
  EXPECT_EQ(chooseLanguageAtStartUp(settings, "en", localizer, fonts, false), "de");
  EXPECT_EQ(localizer.getCurrentLanguageName(), "language_de");
  EXPECT_EQ(fonts.menuFont, "mostra_nuova_regular");
  EXPECT_EQ(settings.loadText("language"), "de");

  SettingsStore fresh;
  // The fixture index lists no Japanese table, yet the code is returned and its font set: the font
  // follows the code, not the table.
  EXPECT_EQ(chooseLanguageAtStartUp(fresh, "ja", localizer, fonts, false), "ja");
  EXPECT_EQ(fonts.menuFont, "Stillo1Jap");
  EXPECT_EQ(fonts.fontMostraNuovaName, "Stillo1Jap");
  // A language taken from the device is not saved, so the next start follows the device again
  // until the player chooses one.
  EXPECT_EQ(fresh.loadText("language"), "not set");
}

// The columns are the code, the font elsewhere and the font on iOS. Chinese and Korean use the
// same name on both; the others differ.
TEST(LanguageFonts, FontPerLanguageAndPlatformFamily) {
  const struct {
    const char* code;
    const char* other;
    const char* ios;
  } cases[] = {
      {"zh-Hans", "SystemFont", "SystemFont"}, {"ko", "SystemFont", "SystemFont"},
      {"ja", "Stillo1Jap", "TTEditFont"},       {"ru", "PTN57F_0", "PT Sans Narrow"},
      {"de", "mostra_nuova_regular", "MostraNuova"}, {"tr", "mostra_nuova_regular", "MostraNuova"},
      {"pt-BR", "mostra_nuova_regular", "MostraNuova"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fontForLanguage(c.code, false), c.other) << c.code;
    EXPECT_EQ(fontForLanguage(c.code, true), c.ios) << c.code;
  }
  BuildSwitches switches;
  DeviceInfo device;
  // Either condition is enough for the iOS names: running in the simulator or building for "IOS".
  // Each is tried with the other off.
  EXPECT_FALSE(usesIosFonts(switches, device));
  device.isSimulator = true;
  EXPECT_TRUE(usesIosFonts(switches, device));
  device.isSimulator = false;
  switches.targetPlatform = "IOS";
  EXPECT_TRUE(usesIosFonts(switches, device));
}

// German shares the English image, and an unknown code such as "xx" falls back to it too, so the
// lookup has a result for any of these codes.
TEST(LanguageFonts, SubtitleImageAndSize) {
  const struct {
    const char* code;
    const char* image;
    double width, height;
  } cases[] = {
      {"de", "images/logo/UT_EN.png", 160, 14},        {"en", "images/logo/UT_EN.png", 160, 14},
      {"es", "images/logo/UT_ES.png", 166, 14},        {"fr", "images/logo/UT_FR.png", 114, 16},
      {"it", "images/logo/UT_IT.png", 152, 14},        {"ja", "images/logo/UT_JA.png", 128, 16},
      {"ko", "images/logo/UT_KO.png", 68, 16},         {"nl", "images/logo/UT_NL.png", 120, 14},
      {"pt-BR", "images/logo/UT_PT-BR.png", 118, 16},  {"ru", "images/logo/UT_RU.png", 134, 14},
      {"tr", "images/logo/UT_TR.png", 118, 16},        {"zh-Hans", "images/logo/UT_ZH-HANS.png", 48, 16},
      {"xx", "images/logo/UT_EN.png", 160, 14},
  };
  for (const auto& c : cases) {
    const LogoSubtitle subtitle = logoSubtitleFor(c.code);
    EXPECT_EQ(subtitle.image, c.image) << c.code;
    EXPECT_EQ(subtitle.width, c.width) << c.code;
    EXPECT_EQ(subtitle.height, c.height) << c.code;
  }
}

}  // namespace
