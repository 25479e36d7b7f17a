// The entry of one sprite in a sprite-sheet document: a complete sprite description, so that
// the game can build the sprite straight from the sheet document.
#pragma once

#include "plist.h"

#include <string>

namespace content {

struct FrameRect {
  int x = 0, y = 0, width = 0, height = 0;
};

Plist sheetSpriteEntry(const std::string& sprite, const std::string& sheet, FrameRect frame, Plist body);

// One sheet of a document: its name, image and the sprites in it.
Plist sheetDescription(const std::string& sheet, Plist sprites);

}  // namespace content
