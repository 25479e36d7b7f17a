// settings_store: the player's progress and options, one JSON object in "settings.json".
//
// The table is read once and kept in memory; reads answer from memory with a per-key default
// when the key is absent or null, and every save rewrites the whole file, so the file always
// holds every key ever written. The file is replaced atomically (see platform/file_io.h):
// a crash or a full disk during a save leaves the previous file whole. A save that fails
// prints one console line and keeps the new value in memory.
//
// `loadSetting` returns what is stored, whatever its type. The typed reads are for callers
// that need a number, a flag or a text: a stored value of another type counts as absent.
//
// A file that cannot be decoded (not JSON, not an object, or nested deeper than anything the
// game writes) gives an empty table and one console line, and it is never thrown away: the
// first save moves it aside to "settings.json.unreadable" (replacing an older one), so the
// player's progress can still be rescued by hand.
//
// While playing, a save must not hold up a frame (a save syncs the disk twice): once
// `saveBetweenFrames` is on, saves only change the table and `writePending` writes them,
// which the game calls after each drawn frame and when it stops.
//
// The header names the JSON type only, so that everything holding a store compiles without
// the JSON library; code that reads or writes values includes <nlohmann/json.hpp> itself.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

using SettingValue = nlohmann::json;

class SettingsStore {
 public:
  static constexpr std::string_view kFileName = "settings.json";
  static constexpr std::string_view kUnreadableSuffix = ".unreadable";
  // The game stores flat values; anything nested deeper is not a file the game wrote.
  static constexpr int kDeepestNesting = 3;

  // An empty table that is never written (tests, tools).
  SettingsStore();
  // Reads the file at `settingsPath` (absent or broken: an empty table).
  explicit SettingsStore(std::filesystem::path settingsPath);
  ~SettingsStore();
  SettingsStore(SettingsStore&&) noexcept;
  SettingsStore& operator=(SettingsStore&&) noexcept;

  const std::filesystem::path& settingsPath() const { return settingsPath_; }
  const nlohmann::json& settingsTable() const { return *settingsTable_; }

  SettingValue loadSetting(std::string_view key) const;
  // Puts the value in the table and writes the whole table (or queues the write, see
  // `saveBetweenFrames`); false when the write failed.
  bool saveSetting(std::string_view key, SettingValue value);
  // Several keys with one write (a batch of saves in a row leaves the same file).
  bool saveSettings(const nlohmann::json& keysAndValues);

  void saveBetweenFrames(bool on) { saveBetweenFrames_ = on; }
  bool hasPendingSave() const { return pending_; }
  // Writes the table when a save is queued; false when that write failed (it stays queued).
  bool writePending();

  double loadNumber(std::string_view key) const;
  bool loadFlag(std::string_view key) const;
  std::string loadText(std::string_view key) const;
  // A whole number kept within [lowest, highest]: fractions are dropped, and a value of the
  // wrong type or outside what a number can be gives the key's default.
  int loadWholeNumber(std::string_view key, int lowest, int highest) const;

  static SettingValue defaultFor(std::string_view key);

 private:
  bool save();
  bool keepUnreadableFile();

  std::filesystem::path settingsPath_;
  std::unique_ptr<nlohmann::json> settingsTable_;  // null only once moved from
  bool unreadableOnDisk_ = false;
  bool saveBetweenFrames_ = false;
  bool pending_ = false;
};
