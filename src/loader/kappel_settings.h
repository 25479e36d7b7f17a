// kappel_settings: what the loader takes from the application's content settings, and the
// author text every document of this game carries.
// The folders are optional: without them files are looked for at the top of the folder.
#pragma once
#include <optional>
#include <string>
#include <string_view>

struct KappelSettings {
  std::optional<std::string> imagesSubfolder;  // sheet images and sprite-sheet documents
  std::optional<std::string> levelsSubfolder;  // level, menu and parallax documents
};

// The game's own content folders, below the resource folder.
inline constexpr std::string_view gameImagesSubfolder = "images";
inline constexpr std::string_view gameLevelsSubfolder = "levels";
inline KappelSettings gameKappelSettings() {
  return {std::string(gameImagesSubfolder), std::string(gameLevelsSubfolder)};
}

// The "Author" a document must carry to be loaded; the level compiler writes it.
inline constexpr std::string_view expectedDocumentAuthor = "Stillo 2 level design";
