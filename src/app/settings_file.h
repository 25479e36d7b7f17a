// settings_file: reading and writing "settings.json" as a whole.
#pragma once
#include <filesystem>

#include <nlohmann/json.hpp>

struct SettingsFile {
  nlohmann::json table = nlohmann::json::object();
  bool unreadable = false;  // the file exists but holds no table the game could have written
};

// An object decoded from the file; an empty object when it is missing or holds no object
// (then `unreadable` is set and the console says so).
SettingsFile readSettingsFile(const std::filesystem::path& path);
// Writes the table as one JSON object, replacing the file atomically; false on failure.
bool writeSettingsFile(const std::filesystem::path& path, const nlohmann::json& table);
