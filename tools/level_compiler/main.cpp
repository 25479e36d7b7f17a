// level_compiler SOURCE.svg LEVELS_DIR IMAGES_DIR
// Compiles a level, menu or background source into LEVELS_DIR/<Name>.pkps and its cell art into
// IMAGES_DIR/<Name>.prvs, <Name>.png, <Name>@2x.png and <Name>@3x.png, after checking it against the sheet
// documents in IMAGES_DIR. Any problem fails with the file and every problem found.
#include "file_context.h"
#include "level_builder.h"
#include "level_rules.h"
#include "raster.h"

#include "loader/kappel_settings.h"

#include <filesystem>
#include <iostream>

using namespace content;
using namespace levels;

namespace {

int compile(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: level_compiler SOURCE.svg LEVELS_DIR IMAGES_DIR\n";
    return 2;
  }
  const std::string source = argv[1];
  const std::filesystem::path levelsDir = argv[2], imagesDir = argv[3];
  const std::string name = std::filesystem::path(source).stem().string();

  inFile(source, [&] {
    SvgSource svg;
    loadSvgFile(svg, source);
    SheetCatalog catalog(imagesDir.string());
    CompiledLevel level = buildLevel(svg, name, std::string(expectedDocumentAuthor), catalog);
    std::vector<std::string> problems = checkLevel(level.facts);
    if (!problems.empty()) {
      std::string message = problems.front();
      for (size_t k = 1; k < problems.size(); ++k) message += "\n" + source + ": " + problems[k];
      throw SourceError(message);
    }
    writeFile((levelsDir / (name + ".pkps")).string(), level.document.document());
    writeFile((imagesDir / (name + ".prvs")).string(), level.cellSheet.document());
    for (int scale : kImageScales) {
      Surface image = blankImage(level.cellWidth * scale, level.cellHeight * scale);
      drawSvg(image.get(), level.cellSvg, 0, 0, level.cellWidth * scale, level.cellHeight * scale);
      writePng(image.get(), scaledImagePath((imagesDir / (name + ".png")).string(), scale));
    }
  });
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return runTool("level_compiler", compile, argc, argv); }
