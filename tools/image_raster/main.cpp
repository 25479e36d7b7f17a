// image_raster SOURCE.svg OUTPUT.png
// Draws the SVG at one pixel per point into OUTPUT.png and at two and three into the "@2x" and
// "@3x" files beside it.
// image_raster --icon SOURCE.svg FOLDER NAME
// Makes the desktop icon theme's files from one square SVG: FOLDER/hicolor/<n>x<n>/apps/NAME.png
// for every size launchers ask for and FOLDER/hicolor/scalable/apps/NAME.svg.
#include "file_context.h"
#include "raster.h"
#include "svg_source.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

using namespace content;

namespace {

constexpr int kIconSizes[] = {32, 48, 64, 128, 256, 512};

void drawIcons(const std::string& source, const std::filesystem::path& folder, const std::string& name) {
  inFile(source, [&] {
    SvgSource svg;
    loadSvgFile(svg, source);
    if (svg.width != svg.height) throw SourceError("an icon must be square");
    const std::string text = svg.serialise([](const pugi::xml_node&) { return true; });
    for (int size : kIconSizes) {
      const std::string edge = std::to_string(size);
      const std::filesystem::path dir = folder / "hicolor" / (edge + "x" + edge) / "apps";
      std::filesystem::create_directories(dir);
      Surface image = blankImage(size, size);
      drawSvg(image.get(), text, 0, 0, size, size);
      writePng(image.get(), (dir / (name + ".png")).string());
    }
    const std::filesystem::path scalable = folder / "hicolor" / "scalable" / "apps";
    std::filesystem::create_directories(scalable);
    std::ofstream(scalable / (name + ".svg"), std::ios::binary) << text;
  });
}

int rasterise(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--icon") {
    drawIcons(argv[2], argv[3], argv[4]);
    return 0;
  }
  if (argc != 3) {
    std::cerr << "usage: image_raster SOURCE.svg OUTPUT.png | image_raster --icon SOURCE.svg FOLDER NAME\n";
    return 2;
  }
  const std::string source = argv[1], output = argv[2];
  if (output.size() < 4 || output.compare(output.size() - 4, 4, ".png") != 0)
    throw SourceError("the output must be a .png file");
  inFile(source, [&] {
    SvgSource svg;
    loadSvgFile(svg, source);
    if (svg.width != std::floor(svg.width) || svg.height != std::floor(svg.height)) {
      throw SourceError("an image's width and height must be whole points");
    }
    const std::string text = svg.serialise([](const pugi::xml_node&) { return true; });
    for (int scale : kImageScales) {
      Surface image = blankImage(static_cast<int>(svg.width) * scale, static_cast<int>(svg.height) * scale);
      drawSvg(image.get(), text, 0, 0, svg.width * scale, svg.height * scale);
      writePng(image.get(), scaledImagePath(output, scale));
    }
  });
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return runTool("image_raster", rasterise, argc, argv); }
