/*
 * Loads an SVG into an SvgSource and writes filtered copies of it back to text. loadSvg parses and
 * checks the root, then settles the size in points and the mapping from viewBox units to points;
 * loadSvgFile only adds reading the file. serialise works on a separate copy and leaves the loaded
 * document unchanged.
 */
#include "svg_source.h"

#include "source_error.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace content {

namespace {

double length(const pugi::xml_node& root, const char* name) {
  std::string value = root.attribute(name).value();
  if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0) value.resize(value.size() - 2);
  // The parse error is replaced by one that quotes the original value and names the cure; 100px
  // passes as 100, while 10mm ends up here.
  try {
    return parseNumber(value, std::string("svg ") + name);
  } catch (const SourceError&) {
    throw SourceError(std::string("svg ") + name + " \"" + root.attribute(name).value() +
                      "\" must be in points (a plain number or px); set the drawing's units to px");
  }
}

void copyFiltered(const pugi::xml_node& from, pugi::xml_node to,
                  const std::function<bool(const pugi::xml_node&)>& keep) {
  for (pugi::xml_node child = from.first_child(); child; child = child.next_sibling()) {
    // Dropping an element drops its whole subtree, since keep is not asked about its descendants.
    if (child.type() == pugi::node_element && !keep(child)) continue;
    if (child.type() != pugi::node_element) {
      to.append_copy(child);
      continue;
    }
    // Elements are rebuilt piece by piece because append_copy would bring all descendants along,
    // unfiltered.
    pugi::xml_node copy = to.append_child(child.name());
    for (auto attribute : child.attributes()) copy.append_copy(attribute);
    copyFiltered(child, copy, keep);
  }
}

}  // namespace

std::string readTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError("cannot read the file");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void loadSvg(SvgSource& source, const std::string& path, const std::string& text) {
  source.path = path;
  // The extra flag keeps whitespace-only text when it is an element's sole child, such as a single
  // space in a text span, which default parsing would discard.
  auto result = source.xml.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
  if (!result)
    throw SourceError(std::string("not well-formed XML: ") + result.description() + " at byte " +
                      std::to_string(result.offset));
  pugi::xml_node root = source.root();
  if (std::string(root.name()) != "svg") throw SourceError("the root element is not <svg>");

  std::vector<double> box;
  if (root.attribute("viewBox")) {
    box = parseNumberList(root.attribute("viewBox").value(), "svg viewBox");
    if (box.size() != 4 || box[2] <= 0 || box[3] <= 0)
      throw SourceError("svg viewBox must be \"x y width height\" with a positive size");
  }
  // An explicit width wins over the viewBox. With neither, the 0 makes the size check below throw.
  source.width = root.attribute("width") ? length(root, "width") : (box.empty() ? 0 : box[2]);
  source.height = root.attribute("height") ? length(root, "height") : (box.empty() ? 0 : box[3]);
  if (source.width <= 0 || source.height <= 0) throw SourceError("the svg needs a positive width and height in points");
  source.userToPoints = {};
  if (!box.empty()) {
    double sx = source.width / box[2], sy = source.height / box[3];
    // Moves the viewBox corner to the origin and scales each axis by itself. For viewBox 10 0 100
    // 50 at 200 by 100 points, both factors are 2 and the x offset is -20, so user x 10 maps to 0
    // and 110 to 200.
    source.userToPoints = {sx, 0, 0, sy, -box[0] * sx, -box[1] * sy};
  }
}

void loadSvgFile(SvgSource& source, const std::string& path) { loadSvg(source, path, readTextFile(path)); }

std::string SvgSource::serialise(const std::function<bool(const pugi::xml_node&)>& keep) const {
  pugi::xml_document copy;
  pugi::xml_node root = copy.append_child(this->root().name());
  // The root is copied without asking keep, and its attributes carry namespace declarations that
  // the children may rely on.
  for (auto attribute : this->root().attributes()) root.append_copy(attribute);
  copyFiltered(this->root(), root, keep);
  std::ostringstream out;
  // Raw format adds no indentation or line breaks, which could otherwise change whitespace inside
  // text elements.
  copy.save(out, "", pugi::format_raw);
  return out.str();
}

}  // namespace content
