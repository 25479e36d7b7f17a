// sheet_packer DOCUMENT_DIR IMAGES_DIR
// Packs every sheet folder of DOCUMENT_DIR into IMAGES_DIR/<Sheet>.png, <Sheet>@2x.png and @3x and
// writes IMAGES_DIR/<Document>.prvs with the sprites, their bodies and the document's animations.
#include "animation_list.h"
#include "file_context.h"
#include "raster.h"
#include "sheet_entry.h"
#include "shelf_packing.h"
#include "sprite_art.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

using namespace content;
using namespace sheets;

namespace {

// The @3x image of a sheet must stay within the 4096-pixel textures every device can hold.
constexpr int maxSheetSide = 4096 / 3;

void drawSheet(const std::vector<SpriteArt>& sprites, const SheetLayout& layout, int scale, const std::string& path) {
  Surface image = blankImage(layout.width * scale, layout.height * scale);
  for (size_t k = 0; k < sprites.size(); ++k) {
    const Placement& p = layout.places[k];
    inFile(sprites[k].sourcePath, [&] {
      drawSvg(image.get(), sprites[k].svgText, p.x * scale, p.y * scale, p.width * scale, p.height * scale);
    });
  }
  writePng(image.get(), path);
}

// A sheet is named after its folder, unless the folder's "sheet.name" gives the name (the first
// line): then the folder can be called what suits the artists while the game asks for the name.
std::string sheetName(const std::filesystem::path& sheetDir) {
  std::ifstream file(sheetDir / "sheet.name");
  std::string name;
  if (file && std::getline(file, name) && !name.empty()) return name;
  return sheetDir.filename().string();
}

int pack(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: sheet_packer DOCUMENT_DIR IMAGES_DIR\n";
    return 2;
  }
  const std::filesystem::path documentDir = argv[1], imagesDir = argv[2];
  const std::string document = documentDir.filename().string();

  std::vector<std::filesystem::path> sheetDirs;
  for (const auto& entry : std::filesystem::directory_iterator(documentDir)) {
    if (entry.is_directory()) sheetDirs.push_back(entry.path());
  }
  std::sort(sheetDirs.begin(), sheetDirs.end());
  if (sheetDirs.empty()) throw SourceError(documentDir.string() + ": the document has no sheet folders");

  Plist sheetList = Plist::array();
  std::map<std::string, SheetFrames> frames;
  for (const auto& sheetDir : sheetDirs) {
    const std::string sheet = sheetName(sheetDir);
    std::vector<SpriteArt> sprites = loadSheetArt(sheetDir.string());
    if (sprites.empty()) throw SourceError(sheetDir.string() + ": the sheet has no SVG sprites");
    std::vector<std::pair<int, int>> sizes;
    for (const SpriteArt& art : sprites) sizes.emplace_back(art.width, art.height);
    SheetLayout layout = packShelves(sizes);
    if (layout.width > maxSheetSide || layout.height > maxSheetSide) {
      throw SourceError(sheetDir.string() + ": the sheet needs " + std::to_string(layout.width) + " x " +
                        std::to_string(layout.height) + " points, more than " + std::to_string(maxSheetSide) +
                        " a side; split it into two sheets");
    }

    for (int scale : kImageScales)
      drawSheet(sprites, layout, scale, scaledImagePath((imagesDir / (sheet + ".png")).string(), scale));

    Plist spriteInfo = Plist::dict();
    for (size_t k = 0; k < sprites.size(); ++k) {
      const Placement& p = layout.places[k];
      spriteInfo.set(sprites[k].name,
                     sheetSpriteEntry(sprites[k].name, sheet, {p.x, p.y, p.width, p.height}, sprites[k].body));
      frames[sheet][sprites[k].name] = layout.places[k];
    }
    sheetList.add(sheetDescription(sheet, std::move(spriteInfo)));
  }

  Plist root = Plist::dict();
  root.set("SHEETS_INFO", std::move(sheetList));
  root.set("RV_ANIMATIONS_LIST", animationList((documentDir / "document.xml").string(), frames));
  writeFile((imagesDir / (document + ".prvs")).string(), root.document());
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return runTool("sheet_packer", pack, argc, argv); }
