/*
 * Translates between language codes and table names, and picks a code at start-up or for the next
 * step of the cycle. The order of `kLanguageCodes` is the order of that cycle. The current
 * language is not stored here: callers pass in the current table's name, from which the code is
 * recovered.
 */
#include "app/localization_languages.h"

#include <algorithm>
#include <cctype>

#include "app/localization.h"
#include "app/localization_fonts.h"
#include "app/settings_store.h"
#include "platform/runtime/system_info.h"

namespace {

constexpr std::string_view kTablePrefix = "language_";

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

bool isLanguageCode(std::string_view code) {
  return std::find(kLanguageCodes.begin(), kLanguageCodes.end(), code) != kLanguageCodes.end();
}

std::string languageTableName(std::string_view code) { return std::string(kTablePrefix) + std::string(code); }

// "language_ja" gives "ja"; a name without the prefix, or with an unlisted code after it, gives
// nothing.
std::optional<std::string> languageCodeOfTable(std::string_view tableName) {
  if (!tableName.starts_with(kTablePrefix)) return std::nullopt;
  const std::string_view code = tableName.substr(kTablePrefix.size());
  if (!isLanguageCode(code)) return std::nullopt;
  return std::string(code);
}

std::string chooseStartLanguage(std::string_view storedLanguage, std::string_view deviceLanguage) {
  std::string code(storedLanguage);
  if (code == "not set") {
    code = lowerCase(deviceLanguage);
    // Lower-casing turns "pt-BR" into "pt-br", which is not in the list, so the codes with
    // capitals have to be restored here.
    if (code.starts_with("pt")) code = "pt-BR";
    if (code.starts_with("zh")) code = "zh-Hans";
  }
  // Stored text is checked too, exactly as written, so an outdated or damaged setting ends as
  // "en".
  return isLanguageCode(code) ? code : "en";
}

std::optional<std::string> nextLanguageCode(std::string_view currentTableName, std::string_view targetPlatform) {
  const std::optional<std::string> current = languageCodeOfTable(currentTableName);
  if (!current) return std::nullopt;
  auto position = std::find(kLanguageCodes.begin(), kLanguageCodes.end(), *current);
  // The step comes before the test, so the current language is always left. "tr" wraps round to
  // "de", and on "FIRE" "ja" passes over "ko" to "pt-BR".
  do {
    if (++position == kLanguageCodes.end()) position = kLanguageCodes.begin();
  } while (targetPlatform == "FIRE" && *position == "ko");
  return std::string(*position);
}

std::string deviceLanguage() { return lowerCase(platform::preferredLanguage()); }

std::string chooseLanguageAtStartUp(const SettingsStore& settings, std::string_view deviceLanguage,
                                    Localizer& localizer, MenuFonts& fonts, bool iosFonts) {
  std::string code = chooseStartLanguage(settings.loadText("language"), deviceLanguage);
  // Table and fonts are set from the same code, so the texts get a font meant for their script.
  localizer.setCurrentLanguage(languageTableName(code));
  setCorrectFont(fonts, code, iosFonts);
  return code;
}
