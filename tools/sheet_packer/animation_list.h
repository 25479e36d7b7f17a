// The animations of a sprite-sheet document, read from its document.xml:
//   <animation name sheet delay loop repetitions restore at-start>
//     <frame sprite delay> <notify key integer|real|bool|string/> </frame>
//     <frames sprite from to delay/>          (sprites NAME_from … NAME_to)
#pragma once

#include "plist.h"
#include "shelf_packing.h"

#include <map>
#include <string>

namespace sheets {

// Where each sprite of a sheet sits and how big it is, by sprite name.
using SheetFrames = std::map<std::string, Placement>;

// The RV_ANIMATIONS_LIST array; throws when an animation names a sheet or sprite that is missing.
content::Plist animationList(const std::string& manifestPath, const std::map<std::string, SheetFrames>& sheets);

}  // namespace sheets
