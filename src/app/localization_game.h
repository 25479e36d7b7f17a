// localization_game: the language steps of the game on its shared context. Start-up picks the
// language and its fonts; the settings screen steps to the next language; the main menu shows
// the language's subtitle under the logo. Texts are rebuilt by the menus after a switch.
#pragma once
#include <optional>
#include <string>
#include <string_view>

struct GameContext;

namespace platform {
class Group;
}

// The start-up choice from the stored "language" and the device's language; sets
// `startLocale`, the current table and the fonts. Nothing is stored.
void chooseLanguageAtStartUp(GameContext& context, std::string_view deviceLanguage);

// `menuFont` and the alert theme's font for the language, by the build's platform family.
void setCorrectFont(GameContext& context, std::string_view code);

// Replaces the subtitle under the logo with the language's image at its size, at (160, 222)
// of the resting main menu (the layer's coordinates are those of the wheel's hub), turned by
// -10 degrees, in front of the layer's other objects.
void setCorrectLogoSubtitle(GameContext& context, platform::Group& mainMenuLayer, std::string_view code);

// The settings screen's language button: the next language becomes current with its fonts
// and subtitle, and is stored as "language". Nothing changes (and nothing is returned) when
// the current table is not one of the twelve.
std::optional<std::string> switchToNextLanguage(GameContext& context, platform::Group& mainMenuLayer);
