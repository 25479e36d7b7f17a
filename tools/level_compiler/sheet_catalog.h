// The sprite-sheet documents a level draws from, read from the images folder the sheet packer
// wrote, so that a level can only name sprites and animations that really exist.
#pragma once

#include "plist.h"

#include <map>
#include <string>

namespace levels {

struct SheetSprite {
  std::string sheetImage;
  double width = 0, height = 0;
  bool hasBody = false;
};

class SheetCatalog {
 public:
  explicit SheetCatalog(std::string imagesDir) : imagesDir_(std::move(imagesDir)) {}

  // document is the file name without ".prvs"; throws a SourceError naming what is missing.
  SheetSprite sprite(const std::string& document, const std::string& sheet, const std::string& sprite);
  const content::Plist& animation(const std::string& document, const std::string& name);

 private:
  const content::Plist& load(const std::string& document);

  std::string imagesDir_;
  std::map<std::string, content::Plist> documents_;
};

// Reads a number stored as <real> or <integer> text.
double numberIn(const content::Plist& dict, const std::string& key, double fallback);

}  // namespace levels
