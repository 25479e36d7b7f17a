/*
 * Answers lookups of sprites and animations from sheet documents, reading each document at its
 * first use and keeping it for later ones. Both lookups go through load() and throw a SourceError
 * when a step of the search finds nothing, so callers need not test for a missing result.
 */
#include "sheet_catalog.h"

#include "plist_reader.h"
#include "source_error.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace levels {

using content::Plist;
using content::SourceError;

// The fallback covers a missing key; text that does not start with a number reads as 0.
double numberIn(const Plist& dict, const std::string& key, double fallback) {
  const Plist* value = dict.find(key);
  return value ? std::strtod(value->text().c_str(), nullptr) : fallback;
}

const Plist& SheetCatalog::load(const std::string& document) {
  auto found = documents_.find(document);
  if (found != documents_.end()) return found->second;
  std::string path = (std::filesystem::path(imagesDir_) / (document + ".prvs")).string();
  if (!std::filesystem::exists(path)) {
    throw SourceError("the sprite-sheet document " + document + ".prvs does not exist (is there a content/sheets/" +
                      document + "?)");
  }
  // References into a std::map stay valid when entries are added, so a result survives the loading
  // of further documents.
  return documents_.emplace(document, content::readPlistFile(path)).first->second;
}

SheetSprite SheetCatalog::sprite(const std::string& document, const std::string& sheet, const std::string& name) {
  const Plist& root = load(document);
  const Plist* sheets = root.find("SHEETS_INFO");
  const Plist* sprites = nullptr;
  if (sheets) {
    for (const Plist& entry : sheets->items()) {
      const Plist* sheetName = entry.find("SheetName");
      // The search goes on after a match, so the last sheet of that name counts.
      if (sheetName && sheetName->text() == sheet) sprites = entry.find("Sheet_Sprites_Info");
    }
  }
  if (!sprites) throw SourceError("the document " + document + ".prvs has no sheet " + sheet);
  const Plist* entry = sprites->find(name);
  if (!entry) throw SourceError("the sheet " + sheet + " of " + document + ".prvs has no sprite " + name);

  SheetSprite result;
  if (const Plist* image = entry->find("SheetImage")) result.sheetImage = image->text();
  if (const Plist* texture = entry->find("TextureProperties")) {
    if (const Plist* frame = texture->find("Frame")) {
      double x, y;
      // For "{{2, 4}, {64, 32}}" the width becomes 64 and the height 32; the origin is read just
      // to get past it.
      std::sscanf(frame->text().c_str(), "{{%lf, %lf}, {%lf, %lf}}", &x, &y, &result.width, &result.height);
    }
  }
  // Type 3 stands for no body, and a missing Type counts as 3.
  if (const Plist* body = entry->find("PhysicProperties")) result.hasBody = numberIn(*body, "Type", 3) != 3;
  return result;
}

// The result points into the kept document, so it must not be used after the catalog is gone.
const Plist& SheetCatalog::animation(const std::string& document, const std::string& name) {
  const Plist& root = load(document);
  if (const Plist* list = root.find("RV_ANIMATIONS_LIST")) {
    for (const Plist& entry : list->items()) {
      const Plist* unique = entry.find("UniqueName");
      if (unique && unique->text() == name) return entry;
    }
  }
  throw SourceError("the document " + document + ".prvs has no animation " + name);
}

}  // namespace levels
