// localization: the string tables, one per language, looked up by short English keys.
//
// "languages.xml" in the resource folder lists the tables (each child's text is a table name,
// the root's `default` attribute names the default one); table NAME is read from NAME.xml,
// whose root's children carry the key in their `name` attribute and the text as content.
// Element names are never read, and a later child with the same key replaces an earlier one.
// All tables are read once at start-up; switching the language only changes which one is
// current. A key the current table lacks gives "NO STRING"; asking with no current table, or
// for a table that was not read, gives the empty text after one console line.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using StringMap = std::map<std::string, std::string, std::less<>>;

inline constexpr std::string_view kMissingString = "NO STRING";

class Localizer {
 public:
  struct Settings {
    std::vector<std::string> languages;  // table names in file order
    std::optional<std::string> defaultLanguage;
  };

  // Reads "languages.xml" and every table it lists from the folder; unreadable tables are
  // skipped. Makes the default table current when it was read.
  void initiate(const std::filesystem::path& resourceFolder);

  // Makes a table that was read current; an unknown name only logs.
  void setCurrentLanguage(std::string_view name);

  const std::string& getCurrentLanguageName() const { return currentLanguageName_; }
  const StringMap* getCurrentLanguage() const { return getLanguage(currentLanguageName_); }
  const StringMap* getLanguage(std::string_view name) const;
  const Settings& settings() const { return settings_; }

  // The text of a key in the current table, or in the named one.
  std::string getString(std::string_view key) const;
  std::string getString(std::string_view key, std::string_view tableName) const;

 private:
  Settings settings_;
  std::map<std::string, StringMap, std::less<>> languages_;
  std::string currentLanguageName_;  // empty: none is current
};

// Reads one table file; nothing when the file is missing or not well-formed XML.
std::optional<StringMap> readStringTable(const std::filesystem::path& file);
// Reads an index file such as "languages.xml"; nothing when unreadable.
std::optional<Localizer::Settings> readLanguageIndex(const std::filesystem::path& file);
