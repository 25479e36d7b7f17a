// localization_languages: the twelve language codes, the start-up choice between the stored
// setting and the device's language, and the settings screen's cycle through them.
// A code's table is "language_" + code.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

class Localizer;
class SettingsStore;
struct MenuFonts;

// In the order of the settings screen's cycle.
inline constexpr std::array<std::string_view, 12> kLanguageCodes = {"de", "en",    "es", "fr",      "it", "ja",
                                                                    "ko", "pt-BR", "nl", "zh-Hans", "ru", "tr"};

bool isLanguageCode(std::string_view code);
std::string languageTableName(std::string_view code);
// The code of a table name such as "language_ja"; nothing for other names.
std::optional<std::string> languageCodeOfTable(std::string_view tableName);

// The stored "language" when it is a code; when it is "not set", the device language (any
// "pt…" is "pt-BR", any "zh…" "zh-Hans"); anything that is not a code gives "en".
std::string chooseStartLanguage(std::string_view storedLanguage, std::string_view deviceLanguage);

// The language after the current table's in the cycle; "FIRE" builds skip Korean. Nothing
// when the current table is not one of the twelve.
std::optional<std::string> nextLanguageCode(std::string_view currentTableName, std::string_view targetPlatform);

// The device's preferred language in lower case ("de", "pt", …), "" when it has none.
std::string deviceLanguage();

// Start-up: chooses the language from the stored setting and the device, makes its table
// current and sets the fonts; returns the code (the game's `startLocale`). The choice is not
// stored.
std::string chooseLanguageAtStartUp(const SettingsStore& settings, std::string_view deviceLanguage,
                                    Localizer& localizer, MenuFonts& fonts, bool iosFonts);
