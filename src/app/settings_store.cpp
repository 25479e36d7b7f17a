/*
 * Keeps the settings as one JSON table in memory and mirrors it to disk. Reads look in the table
 * first and fall back to defaultFor; the typed reads add a check of the stored type. Saves change
 * the table, mark it pending and end in writePending, either at once or later when
 * saveBetweenFrames is on. Loading checks the nesting depth before it builds a tree, and a file
 * that fails to decode sets a flag that makes the first write move it aside.
 */
#include "app/settings_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "app/settings_file.h"
#include "platform/files/file_io.h"
#include "platform/runtime/console.h"

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The exact keys with defaults other than false, in the order they are looked up; the
// "leveltime" and "worldtime" families sit between the two groups.
SettingValue exactDefault(std::string_view key, bool afterFamilies) {
  // Static, so the JSON values are built once, on the first call, and callers get copies.
  static const std::array<std::pair<std::string_view, SettingValue>, 9> kFirst{{{"world01HighestLevel", 1},
                                                                                {"world02HighestLevel", 1},
                                                                                {"world03HighestLevel", 1},
                                                                                {"world04HighestLevel", 1},
                                                                                {"world01FinishedInfoShown", false},
                                                                                {"world02FinishedInfoShown", false},
                                                                                {"world03FinishedInfoShown", false},
                                                                                {"world04FinishedInfoShown", false},
                                                                                {"lastWorldPlayed", 1}}};
  static const std::array<std::pair<std::string_view, SettingValue>, 8> kLast{{{"soundOff", false},
                                                                               {"skip_world_1", 0},
                                                                               {"skip_world_2", 0},
                                                                               {"skip_world_3", 0},
                                                                               {"skip_world_4", 0},
                                                                               {"playingTime", 0},
                                                                               {"oldPlayingTime", 0},
                                                                               {"timeOfFirstStart", 0}}};
  if (!afterFamilies) {
    if (key == "language") return "not set";
    for (const auto& [name, value] : kFirst)
      if (name == key) return value;
  } else {
    for (const auto& [name, value] : kLast)
      if (name == key) return value;
  }
  // Null stands for "not listed here"; no listed default is null, so defaultFor can tell a miss
  // from a default of false or 0.
  return nullptr;
}

}  // namespace

// The destructor and the moves are defaulted here rather than in the header, because deleting the
// table through unique_ptr needs the complete JSON type and the header only has its forward
// declaration.
SettingsStore::~SettingsStore() = default;
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

SettingValue SettingsStore::defaultFor(std::string_view key) {
  if (auto value = exactDefault(key, false); !value.is_null()) return value;
  // This matches the word anywhere in the key, so "leveltime_2_7" gives -1 without being listed. A
  // key that matches nothing at all ends as false.
  if (contains(key, "leveltime") || contains(key, "worldtime")) return -1;
  if (auto value = exactDefault(key, true); !value.is_null()) return value;
  return false;
}

SettingsStore::SettingsStore() : settingsTable_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

SettingsStore::SettingsStore(std::filesystem::path settingsPath) : settingsPath_(std::move(settingsPath)) {
  SettingsFile file = readSettingsFile(settingsPath_);
  settingsTable_ = std::make_unique<nlohmann::json>(std::move(file.table));
  unreadableOnDisk_ = file.unreadable;
}

SettingValue SettingsStore::loadSetting(std::string_view key) const {
  const auto it = settingsTable_->find(key);
  if (it == settingsTable_->end() || it->is_null()) return defaultFor(key);
  return *it;
}

bool SettingsStore::saveSetting(std::string_view key, SettingValue value) {
  (*settingsTable_)[std::string(key)] = std::move(value);
  return save();
}

bool SettingsStore::saveSettings(const nlohmann::json& keysAndValues) {
  for (const auto& [key, value] : keysAndValues.items()) (*settingsTable_)[key] = value;
  return save();
}

bool SettingsStore::save() {
  // A store without a path lives in memory only, and its saves count as successful.
  if (settingsPath_.empty()) return true;
  // Set before the write is tried, so that a failed write stays queued. In between-frames mode the
  // result is true as soon as the save is queued, which does not mean it is on disk.
  pending_ = true;
  return saveBetweenFrames_ || writePending();
}

bool SettingsStore::writePending() {
  if (!pending_) return true;
  // The old file must be moved before the new one is written; if the move fails, nothing is
  // written, as that would replace the only copy.
  if (unreadableOnDisk_ && !keepUnreadableFile()) return false;
  if (!writeSettingsFile(settingsPath_, *settingsTable_)) return false;
  pending_ = false;
  return true;
}

bool SettingsStore::keepUnreadableFile() {
  std::filesystem::path kept = settingsPath_;
  kept += kUnreadableSuffix;
  std::error_code error;
  std::filesystem::rename(settingsPath_, kept, error);
  // A failed rename matters only while the file is still there; if it has gone, there is nothing
  // to keep and the save goes on.
  if (error && std::filesystem::exists(settingsPath_)) {
    platform::console("Settings not saved: cannot keep the unreadable " + settingsPath_.string() + " as " +
                      kept.filename().string() + ": " + error.message());
    return false;
  }
  // Cleared so that the next save does not move the newly written file over the one kept aside.
  unreadableOnDisk_ = false;
  return true;
}

double SettingsStore::loadNumber(std::string_view key) const {
  const SettingValue value = loadSetting(key);
  // Infinity and NaN count as absent too. A "leveltime_1_3" stored as the text "12" gives -1, and
  // a key whose default is no number gives 0.
  if (value.is_number() && std::isfinite(value.get<double>())) return value.get<double>();
  const SettingValue fallback = defaultFor(key);
  return fallback.is_number() ? fallback.get<double>() : 0;
}

bool SettingsStore::loadFlag(std::string_view key) const {
  const SettingValue value = loadSetting(key);
  // Numbers are not converted: a stored 1 under "soundOff" reads as its default, false.
  if (value.is_boolean()) return value.get<bool>();
  const SettingValue fallback = defaultFor(key);
  return fallback.is_boolean() && fallback.get<bool>();
}

std::string SettingsStore::loadText(std::string_view key) const {
  const SettingValue value = loadSetting(key);
  if (value.is_string()) return value.get<std::string>();
  const SettingValue fallback = defaultFor(key);
  return fallback.is_string() ? fallback.get<std::string>() : std::string();
}

int SettingsStore::loadWholeNumber(std::string_view key, int lowest, int highest) const {
  const double number = std::trunc(loadNumber(key));
  // Clamping happens in double, before the cast, because casting a double outside the range of int
  // is undefined. With limits 1 and 25, 30.9 becomes 30 and then 25. The key's default is clamped
  // as well, and lowest must not exceed highest.
  return static_cast<int>(std::clamp(number, double(lowest), double(highest)));
}

namespace {

// Walks the text without building anything and stops at the first container nested deeper
// than the game writes, so a hostile file never reaches the recursive tree code.
class NestingCheck : public nlohmann::json_sax<nlohmann::json> {
 public:
  // Tells a stop for depth from a syntax error, since both make sax_parse return false.
  bool tooDeep = false;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_array() override { return leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool enter() {
    // With a limit of 3, three containers inside one another pass; opening a fourth sets the flag,
    // and returning false ends the parse there.
    tooDeep = ++depth_ > SettingsStore::kDeepestNesting;
    return !tooDeep;
  }
  bool leave() {
    --depth_;
    return true;
  }
  int depth_ = 0;
};

SettingsFile unreadable(const std::filesystem::path& path, std::string_view why) {
  platform::console("Settings unreadable (" + std::string(why) + "), starting from defaults: " + path.string());
  return SettingsFile{nlohmann::json::object(), true};
}

}  // namespace

SettingsFile readSettingsFile(const std::filesystem::path& path) {
  const auto text = platform::readFile(path);
  // Without any text the table is empty but not marked unreadable, so the first save writes
  // without moving anything aside.
  if (!text) return {};
  NestingCheck check;
  if (!nlohmann::json::sax_parse(*text, &check))
    return unreadable(path, check.tooDeep ? "nested too deep" : "not JSON");
  // The tree is built only after the depth check has passed. With exceptions off, a failed parse
  // yields a discarded value, which the object test below also rejects, along with valid JSON such
  // as a bare array.
  nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
  if (!table.is_object()) return unreadable(path, "no object");
  return {std::move(table), false};
}

bool writeSettingsFile(const std::filesystem::path& path, const nlohmann::json& table) {
  std::string error;
  // Replacement characters keep a text with broken UTF-8 from aborting the whole save.
  const std::string text = table.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (platform::replaceFile(path, text, error)) return true;
  platform::console("Settings not saved: " + error);
  return false;
}
