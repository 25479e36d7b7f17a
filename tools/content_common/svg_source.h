// One SVG source file: its XML, its size in points and the mapping of its user units to points.
// Sizes are the root's width and height (plain numbers or "px"); without them the viewBox's.
#pragma once

#include "svg_geometry.h"

#include <pugixml.hpp>

#include <functional>
#include <string>

namespace content {

struct SvgSource {
  std::string path;
  pugi::xml_document xml;
  double width = 0, height = 0;  // points
  Affine userToPoints;           // viewBox mapping (root transform not included)

  pugi::xml_node root() const { return xml.document_element(); }

  // The source as SVG text, without the elements the filter rejects, for rasterising.
  std::string serialise(const std::function<bool(const pugi::xml_node&)>& keep) const;
};

// Reads and measures an SVG given as text (templates are expanded first); path names it in messages.
void loadSvg(SvgSource& source, const std::string& path, const std::string& text);
void loadSvgFile(SvgSource& source, const std::string& path);

std::string readTextFile(const std::string& path);

}  // namespace content
