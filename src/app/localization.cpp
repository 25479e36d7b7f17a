/*
 * Reads the XML string tables into maps and looks texts up in them. Localizer::initiate reads the
 * index, then each table it lists, then makes the default current. The current language is kept as
 * a name, not a pointer, so each lookup finds its table anew. Unreadable files and unknown names
 * are reported on the console instead of thrown.
 */
#include "app/localization.h"

#include <pugixml.hpp>

#include "platform/runtime/console.h"

namespace {

constexpr std::string_view kIndexFile = "languages.xml";

// The document's root element, or nothing (with one console line) when the file is unusable.
// An element whose whole text is blanks keeps them (a string " " is a space, not nothing).
std::optional<pugi::xml_node> loadRoot(pugi::xml_document& document, const std::filesystem::path& file) {
  const pugi::xml_parse_result result =
      document.load_file(file.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single);
  if (!result) {
    platform::console("QuilletXML: Could not read " + file.filename().string() + ": " + result.description());
    return std::nullopt;
  }
  pugi::xml_node root = document.document_element();
  if (!root) return std::nullopt;
  return root;
}

// An entry with empty text counts as found and gives "", so the placeholder stands only for a key
// that is not in the table.
std::string lookUp(const StringMap& table, std::string_view key) {
  const auto text = table.find(key);
  return std::string(text == table.end() ? kMissingString : std::string_view(text->second));
}

}  // namespace

std::optional<StringMap> readStringTable(const std::filesystem::path& file) {
  // The root and its children are handles into this document, so it has to outlive the loop; the
  // table keeps its own copies of the strings.
  pugi::xml_document document;
  const auto root = loadRoot(document, file);
  if (!root) return std::nullopt;
  StringMap table;
  for (pugi::xml_node child : root->children()) {
    // Text standing loose between the elements is a child node too, but no entry.
    if (child.type() != pugi::node_element) continue;
    const pugi::xml_attribute key = child.attribute("name");
    if (!key) {
      platform::console("QuilletXML: String without name in " + file.filename().string() + " at byte " +
                        std::to_string(child.offset_debug()));
      continue;
    }
    table.insert_or_assign(key.value(), child.text().get());
  }
  return table;
}

std::optional<Localizer::Settings> readLanguageIndex(const std::filesystem::path& file) {
  pugi::xml_document document;
  const auto root = loadRoot(document, file);
  if (!root) return std::nullopt;
  Localizer::Settings settings;
  // Without the attribute the default stays unset, which initiate tells apart from a default that
  // has no table.
  if (const pugi::xml_attribute fallback = root->attribute("default")) settings.defaultLanguage = fallback.value();
  for (pugi::xml_node child : root->children())
    if (child.type() == pugi::node_element) settings.languages.emplace_back(child.text().get());
  return settings;
}

void Localizer::initiate(const std::filesystem::path& resourceFolder) {
  // An unreadable index becomes empty settings: no table is read below, and the call ends at the
  // missing default.
  settings_ = readLanguageIndex(resourceFolder / kIndexFile).value_or(Settings{});
  // Starting from nothing lets initiate be called again for another folder without keeping tables
  // or a current name from the last one.
  languages_.clear();
  currentLanguageName_.clear();
  for (const std::string& name : settings_.languages) {
    const std::string fileName = name + ".xml";
    platform::console(fileName);
    if (auto table = readStringTable(resourceFolder / fileName)) languages_.insert_or_assign(name, std::move(*table));
  }
  if (!settings_.defaultLanguage) {
    platform::console("QuilletXML: No default language set in language.settings");
    return;
  }
  // When the default was not read, the name stays empty until a later setCurrentLanguage succeeds.
  if (languages_.contains(*settings_.defaultLanguage)) setCurrentLanguage(*settings_.defaultLanguage);
}

// The name is checked before it is stored, so after an unknown one the former language stays
// current.
void Localizer::setCurrentLanguage(std::string_view name) {
  const auto table = languages_.find(name);
  if (table == languages_.end()) {
    platform::console("QuilletXML: Language not found: " + std::string(name));
    return;
  }
  currentLanguageName_ = table->first;
}

// The pointer leads into `languages_`: switching the language leaves it valid, but another
// initiate destroys the table behind it.
const StringMap* Localizer::getLanguage(std::string_view name) const {
  const auto table = languages_.find(name);
  return table == languages_.end() ? nullptr : &table->second;
}

std::string Localizer::getString(std::string_view key) const {
  const StringMap* current = getCurrentLanguage();
  if (!current) {
    platform::console("QuilletXML: Current language not set via QuilletXML:setCurrentLanguage(name)");
    return "";
  }
  return lookUp(*current, key);
}

std::string Localizer::getString(std::string_view key, std::string_view tableName) const {
  const StringMap* table = getLanguage(tableName);
  if (!table) {
    platform::console("QuilletXML: Language not supported: " + std::string(tableName));
    return "";
  }
  return lookUp(*table, key);
}
