/*
 * Reads settings from the attributes of an SVG element, giving the caller's fallback when an
 * attribute is absent. The numeric and flag readers hand the attribute text to shared parsers
 * together with a label built from the element and attribute name, so that messages can point to
 * the place.
 */
#include "attributes.h"

#include "source_error.h"
#include "svg_geometry.h"

#include <cmath>

namespace content {

std::string describe(const pugi::xml_node& element) {
  std::string kind = element.attribute("data-kind").value();
  if (kind.empty()) kind = element.name();
  std::string id = element.attribute("id").value();
  return id.empty() ? "a " + kind : "the " + kind + " \"" + id + "\"";
}

bool has(const pugi::xml_node& element, const char* name) { return static_cast<bool>(element.attribute(name)); }

// An attribute that is present but empty gives an empty string, not the fallback.
std::string text(const pugi::xml_node& element, const char* name, const std::string& fallback) {
  auto attribute = element.attribute(name);
  return attribute ? attribute.value() : fallback;
}

double number(const pugi::xml_node& element, const char* name, double fallback) {
  if (!has(element, name)) return fallback;
  return parseNumber(element.attribute(name).value(), describe(element) + " " + name);
}

long long integer(const pugi::xml_node& element, const char* name, long long fallback) {
  // Reading goes through double, so 3.0 is accepted as 3 while 2.5 is refused; whole numbers stay
  // exact up to 2 to the power 53.
  double value = number(element, name, double(fallback));
  if (value != std::floor(value)) throw SourceError(describe(element) + " " + name + " must be a whole number");
  return static_cast<long long>(value);
}

bool flag(const pugi::xml_node& element, const char* name, bool fallback) {
  if (!has(element, name)) return fallback;
  return parseFlag(element.attribute(name).value(), describe(element) + " " + name);
}

Point pair(const pugi::xml_node& element, const char* name, Point fallback) {
  if (!has(element, name)) return fallback;
  auto values = parseNumberList(element.attribute(name).value(), describe(element) + " " + name);
  // The count is checked before the two values are indexed, so a list of one or three numbers ends
  // in an error.
  if (values.size() != 2) throw SourceError(describe(element) + " " + name + " must be two numbers \"x y\"");
  return {values[0], values[1]};
}

}  // namespace content
