/*
 * Applies the language functions to the shared game context, which holds the settings, the string
 * tables, the fonts and the handle of the subtitle image. At start-up the language is chosen and
 * its code kept as `startLocale`; a later switch changes table, fonts and subtitle together and
 * then saves the code.
 */
#include "app/localization_game.h"

#include <nlohmann/json.hpp>

#include "app/game_context.h"
#include "app/localization_fonts.h"
#include "app/localization_languages.h"
#include "platform/display/group.h"
#include "platform/display/image.h"

namespace {

constexpr double kSubtitleX = 160, kSubtitleY = 222, kSubtitleRotation = -10;

bool iosFonts(const GameContext& context) { return usesIosFonts(context.switches, context.device); }

}  // namespace

void chooseLanguageAtStartUp(GameContext& context, std::string_view deviceLanguage) {
  context.gameState.startLocale =
      chooseLanguageAtStartUp(context.settings, deviceLanguage, context.localizer, context.fonts, iosFonts(context));
}

void setCorrectFont(GameContext& context, std::string_view code) {
  setCorrectFont(context.fonts, code, iosFonts(context));
}

void setCorrectLogoSubtitle(GameContext& context, platform::Group& mainMenuLayer, std::string_view code) {
  // The handle may resolve to nothing, as before the first subtitle; otherwise the old image goes
  // first, so that two never overlap.
  if (platform::DisplayObject* old = platform::resolve(context.gameState.logoSubtile)) old->removeSelf();
  const LogoSubtitle subtitle = logoSubtitleFor(code);
  platform::DisplayObject& image =
      mainMenuLayer.insert(platform::Image::fromFile(subtitle.image, subtitle.width, subtitle.height));
  // The main menu's layer turns about the wheel's hub: its objects stand in hub coordinates.
  image.setPosition(kSubtitleX - 160, kSubtitleY - context.appState.wheelHubDistance);
  image.setRotation(kSubtitleRotation);
  context.gameState.logoSubtile = image.handle();
}

std::optional<std::string> switchToNextLanguage(GameContext& context, platform::Group& mainMenuLayer) {
  std::optional<std::string> code =
      nextLanguageCode(context.localizer.getCurrentLanguageName(), context.switches.targetPlatform);
  // Leaving here, before the first change, keeps table, fonts, subtitle and stored setting in
  // step.
  if (!code) return std::nullopt;
  context.localizer.setCurrentLanguage(languageTableName(*code));
  setCorrectFont(context, *code);
  setCorrectLogoSubtitle(context, mainMenuLayer, *code);
  context.settings.saveSetting("language", *code);
  return code;
}
