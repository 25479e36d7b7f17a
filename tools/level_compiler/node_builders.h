// Node descriptions from the elements of a level source, one builder per node kind. Each also
// fills in the facts the checks need.
#pragma once

#include "level_facts.h"
#include "plist.h"
#include "sheet_catalog.h"

#include <pugixml.hpp>

#include <map>
#include <optional>

namespace levels {

// Where a sprite ended up, for the joints that anchor on it.
struct SpritePlacement {
  content::Point position;
  double scaleX = 1, scaleY = 1;
};

// "CustomClassInfo" from data-class and data-param-* attributes, or nothing without data-class.
std::optional<content::Plist> customClassInfo(const pugi::xml_node& element, NodeFacts& facts);

int tagOf(const pugi::xml_node& element);

content::Plist spriteNode(const pugi::xml_node& element, SheetCatalog& catalog, NodeFacts& facts,
                          SpritePlacement& placement);
content::Plist bezierNode(const pugi::xml_node& element, NodeFacts& facts);
content::Plist jointEntry(const pugi::xml_node& element, const std::map<std::string, SpritePlacement>& sprites,
                          NodeFacts& facts);
content::Plist parallaxEntry(const pugi::xml_node& element,
                             const std::vector<std::pair<std::string, content::Point>>& members);

}  // namespace levels
