// image_raster SOURCE.svg OUTPUT.png
// Draws the SVG at one pixel per point into OUTPUT.png and at two into the "@2x" file beside it.
#include "file_context.h"
#include "raster.h"
#include "svg_source.h"

#include <cmath>
#include <iostream>

using namespace content;

namespace {

int rasterise(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: image_raster SOURCE.svg OUTPUT.png\n";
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
    const std::string variant = output.substr(0, output.size() - 4) + "@2x.png";
    for (int scale : {1, 2}) {
      Surface image = blankImage(static_cast<int>(svg.width) * scale, static_cast<int>(svg.height) * scale);
      drawSvg(image.get(), text, 0, 0, svg.width * scale, svg.height * scale);
      writePng(image.get(), scale == 1 ? output : variant);
    }
  });
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return runTool("image_raster", rasterise, argc, argv); }
