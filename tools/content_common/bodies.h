// Bodies from SVG shapes: every marked shape becomes one fixture of the owner's body, in the
// body's own frame (origin at the owner's centre, y down; polygons are written y up as the
// documents keep them).
#pragma once

#include "plist.h"
#include "svg_geometry.h"

#include <pugixml.hpp>

#include <string>

namespace content {

// One fixture description from a shape; toBody maps the shape's user units into the body frame.
Plist fixtureFromShape(const pugi::xml_node& shape, const Affine& toBody, const std::string& name);

// The body description around a list of fixtures; settings come from the element's data-body,
// data-fixed-rotation, … attributes ("static" when it names no type).
Plist bodyDescription(const pugi::xml_node& settings, Plist fixtures);

// The material an element's data-density, data-friction, data-restitution, data-category,
// data-mask and data-group attributes name, set into a fixture or body description.
void setMaterial(Plist& description, const pugi::xml_node& element, double defaultDensity);

// The body description of something that has no body.
Plist noBody();

}  // namespace content
