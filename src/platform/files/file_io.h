// file_io: whole files read into memory and replaced safely.
//
// Replacing a file by opening it for writing empties it first: a crash, power loss or full
// disk in the middle leaves a truncated file and loses everything it held. `replaceFile`
// writes the new contents to a temporary file in the same folder, flushes it to the disk and
// only then renames it over the old one; rename within a folder is atomic, so a reader sees
// either the complete old file or the complete new one. The folder is created when missing.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> readFile(const std::filesystem::path& path);

// True on success; otherwise `error` says why and the old file is untouched.
bool replaceFile(const std::filesystem::path& path, std::string_view contents, std::string& error);

// The two halves of replaceFile, for callers (and tests) that need to act between them.
// The temporary file sits beside `path`; nothing is renamed yet.
std::optional<std::filesystem::path> writeTemporaryBeside(const std::filesystem::path& path, std::string_view contents,
                                                          std::string& error);
bool moveTemporaryOver(const std::filesystem::path& temporary, const std::filesystem::path& path, std::string& error);

}  // namespace platform
