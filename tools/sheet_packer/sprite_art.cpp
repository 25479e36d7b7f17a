#include "sprite_art.h"

#include "attributes.h"
#include "bodies.h"
#include "file_context.h"
#include "frame_template.h"
#include "svg_source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>

namespace sheets {

using namespace content;

namespace {

bool isHidden(const pugi::xml_node& element) { return std::string(element.attribute("data-hidden").value()) == "true"; }

Plist spriteBody(const SvgSource& svg) {
  Plist fixtures = Plist::array();
  Affine toCentre{1, 0, 0, 1, -svg.width / 2, -svg.height / 2};
  std::vector<pugi::xml_node> shapes;
  for (pugi::xpath_node found : svg.root().select_nodes("//*[@data-fixture]")) shapes.push_back(found.node());
  for (const pugi::xml_node& shape : shapes) {
    Affine toBody = transformToDocument(shape).then(svg.userToPoints).then(toCentre);
    fixtures.add(fixtureFromShape(shape, toBody, shape.attribute("data-fixture").value()));
  }
  if (fixtures.items().empty()) return noBody();
  return bodyDescription(svg.root(), std::move(fixtures));
}

SpriteArt makeSprite(const std::string& name, const std::string& path, const std::string& text) {
  SvgSource svg;
  loadSvg(svg, path, text);
  if (svg.width != std::floor(svg.width) || svg.height != std::floor(svg.height)) {
    throw SourceError("a sprite's width and height must be whole points");
  }
  SpriteArt art;
  art.name = name;
  art.sourcePath = path;
  art.width = static_cast<int>(svg.width);
  art.height = static_cast<int>(svg.height);
  art.body = spriteBody(svg);
  art.svgText = svg.serialise([](const pugi::xml_node& e) { return !isHidden(e); });
  return art;
}

int templateFrameCount(const std::string& text) {
  static const std::regex frames(R"(data-frames\s*=\s*"([^"]*)\")");
  std::smatch match;
  if (!std::regex_search(text, match, frames)) return 0;
  int count = static_cast<int>(parseNumber(match[1].str(), "data-frames"));
  if (count < 1) throw SourceError("data-frames must be 1 or more");
  return count;
}

}  // namespace

std::string frameSpriteName(const std::string& base, int frame) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d", frame);
  return base + "_" + number;
}

std::vector<SpriteArt> loadSheetArt(const std::string& sheetDir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(sheetDir)) {
    if (entry.is_regular_file() && entry.path().extension() == ".svg") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());

  std::vector<SpriteArt> sprites;
  for (const auto& file : files) {
    const std::string path = file.string(), stem = file.stem().string();
    inFile(path, [&] {
      std::string text = readTextFile(path);
      int frames = templateFrameCount(text);
      if (frames == 0) {
        sprites.push_back(makeSprite(stem, path, text));
        return;
      }
      for (int frame = 1; frame <= frames; ++frame) {
        std::string name = frameSpriteName(stem, frame);
        std::string expanded =
            inFile("frame " + std::to_string(frame), [&] { return expandTemplate(text, frame, frames); });
        sprites.push_back(inFile("frame " + std::to_string(frame), [&] { return makeSprite(name, path, expanded); }));
      }
    });
  }
  std::sort(sprites.begin(), sprites.end(), [](const SpriteArt& a, const SpriteArt& b) { return a.name < b.name; });
  for (size_t k = 1; k < sprites.size(); ++k) {
    if (sprites[k].name == sprites[k - 1].name) {
      throw SourceError(sheetDir + ": the sprite " + sprites[k].name + " comes from both " + sprites[k - 1].sourcePath +
                        " and " + sprites[k].sourcePath);
    }
  }
  return sprites;
}

}  // namespace sheets
