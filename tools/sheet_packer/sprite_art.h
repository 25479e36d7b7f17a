// The sprites of one sheet folder: every SVG is a sprite named after its file, and an SVG whose
// root says data-frames="N" is a template giving the sprites NAME_01 … NAME_N.
#pragma once

#include "plist.h"

#include <string>
#include <vector>

namespace sheets {

struct SpriteArt {
  std::string name;
  std::string sourcePath;
  std::string svgText;        // ready to draw: template filled in, hidden shapes removed
  int width = 0, height = 0;  // points
  content::Plist body = content::Plist::dict();
};

// Sorted by name; throws when two files give the same sprite name.
std::vector<SpriteArt> loadSheetArt(const std::string& sheetDir);

// "Laser_07": frame numbers have two digits at least.
std::string frameSpriteName(const std::string& base, int frame);

}  // namespace sheets
