/*
 * Drives language switching on a real GameContext and menu layer, with the built resources rather
 * than fixtures. After each switch the tests compare what has to change together: the current
 * table, the menu font, the stored setting, and the subtitle image with the context's reference to
 * it. Start-up must choose a language first, because each switch steps on from the table that is
 * current.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/game_context.h"
#include "app/localization_game.h"
#include "app/localization_languages.h"
#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/display/image_library.h"

namespace {

double widthOf(const platform::DisplayObject& object) { return object.localBox().right - object.localBox().left; }
double heightOf(const platform::DisplayObject& object) { return object.localBox().bottom - object.localBox().top; }

class LanguageSwitch : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so missing resources show up as one
  // clear message instead of many odd failures.
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(STILLO_ASSETS_DIR) / "languages.xml"))
        << "no built resources in " << STILLO_ASSETS_DIR;
    platform::images().setResourceFolder(STILLO_ASSETS_DIR);
    context_.localizer.initiate(STILLO_ASSETS_DIR);
  }

  // The only subtitle image on the layer, checked to be the one the context points at.
  const platform::Image* subtitle() const {
    const platform::Image* found = nullptr;
    for (std::size_t i = 0; i < menu_.numChildren(); ++i)
      if (auto* image = dynamic_cast<const platform::Image*>(&menu_.child(i))) {
        // EXPECT is used because the ASSERT macros need a function returning void. The search goes
        // on after a failure, and callers have to check the result for null themselves.
        EXPECT_EQ(found, nullptr) << "more than one subtitle";
        found = image;
      }
    EXPECT_NE(found, nullptr);
    // Catches a context that still refers to an earlier subtitle after the layer has been given a
    // new one.
    EXPECT_EQ(platform::resolve(context_.gameState.logoSubtile), found);
    return found;
  }

  GameContext context_;
  platform::Group menu_;
};

TEST_F(LanguageSwitch, TwelvePressesFromGermanVisitEveryLanguageWithItsFontSubtitleAndStoredChoice) {
  context_.settings.saveSetting("language", "de");
  // The device says French, but the stored German has to win, which also puts the cycle at its
  // first code.
  chooseLanguageAtStartUp(context_, "fr");
  ASSERT_EQ(context_.gameState.startLocale, "de");
  menu_.add<platform::Group>();  // the menu's own objects stay below the subtitle
  setCorrectLogoSubtitle(context_, menu_, "de");

  for (std::size_t press = 1; press <= kLanguageCodes.size(); ++press) {
    // German is at index 0, so press 1 expects index 1, English, and press 12 wraps round to index
    // 0, German again.
    const std::string expected(kLanguageCodes[press % kLanguageCodes.size()]);
    ASSERT_EQ(switchToNextLanguage(context_, menu_), expected);
    EXPECT_EQ(context_.localizer.getCurrentLanguageName(), "language_" + expected);
    EXPECT_EQ(context_.fonts.menuFont, fontForLanguage(expected, false));
    EXPECT_EQ(context_.settings.loadText("language"), expected);

    const platform::Image* shown = subtitle();
    ASSERT_NE(shown, nullptr) << "no subtitle for " << expected;
    const platform::Image& image = *shown;
    const LogoSubtitle wanted = logoSubtitleFor(expected);
    EXPECT_TRUE(image.hasPicture()) << wanted.image;
    EXPECT_EQ(widthOf(image), wanted.width) << expected;
    EXPECT_EQ(heightOf(image), wanted.height) << expected;
    // (160, 222) of the resting screen, in the coordinates of the layer turning about the hub.
    EXPECT_EQ(image.x(), 0);
    EXPECT_DOUBLE_EQ(image.y(), 222 - context_.appState.wheelHubDistance);
    EXPECT_EQ(image.rotation(), -10);
    // The group added at the start gives this check its meaning: a subtitle alone on the layer
    // would be the last child anyway.
    EXPECT_EQ(&menu_.child(menu_.numChildren() - 1), &image) << "in front";
  }
  EXPECT_EQ(context_.localizer.getCurrentLanguageName(), "language_de");
}

TEST_F(LanguageSwitch, FontsFollowThePlatformFamilyAndFireBuildsSkipKorean) {
  context_.settings.saveSetting("language", "ja");
  chooseLanguageAtStartUp(context_, "en");
  EXPECT_EQ(context_.fonts.menuFont, "Stillo1Jap");
  EXPECT_EQ(context_.fonts.fontMostraNuovaName, "Stillo1Jap");

  context_.switches.targetPlatform = "FIRE";
  // Korean follows Japanese in the cycle, so Portuguese here means it was passed over. The width
  // of 118 below belongs to the Portuguese image; the Korean one is 68 wide.
  EXPECT_EQ(switchToNextLanguage(context_, menu_), "pt-BR");
  const platform::Image* shown = subtitle();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(widthOf(*shown), 118);

  // The platform is changed after start-up, so the font has to be worked out from the switches on
  // each call, not remembered.
  context_.switches.targetPlatform = "IOS";
  setCorrectFont(context_, "ru");
  EXPECT_EQ(context_.fonts.menuFont, "PT Sans Narrow");
}

TEST_F(LanguageSwitch, ATableOutsideTheCycleChangesNothing) {
  // A new Localizer has read no index and has no current table, so there is no place in the cycle
  // to step on from.
  context_.localizer = Localizer{};
  EXPECT_EQ(switchToNextLanguage(context_, menu_), std::nullopt);
  EXPECT_EQ(menu_.numChildren(), 0u);
  // "not set" is what loadText gives for a language that was never saved, so the failed switch
  // stored nothing.
  EXPECT_EQ(context_.settings.loadText("language"), "not set");
}

}  // namespace
