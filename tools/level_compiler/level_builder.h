// Turns a level source (an SVG in document coordinates) into its document, the sheet that
// holds its cell art, and the facts its checks need.
#pragma once

#include "level_facts.h"
#include "plist.h"
#include "sheet_catalog.h"
#include "svg_source.h"

#include <string>

namespace levels {

struct CompiledLevel {
  content::Plist document = content::Plist::dict();
  content::Plist cellSheet = content::Plist::dict();  // the sprite-sheet document of the cell art
  std::string cellSvg;                                // the cell art alone, ready to draw
  int cellWidth = 0, cellHeight = 0;                  // points
  LevelFacts facts;
};

// name is the document's file name without extension; it also names the cell's sheet.
CompiledLevel buildLevel(const content::SvgSource& source, const std::string& name, const std::string& author,
                         SheetCatalog& catalog);

}  // namespace levels
