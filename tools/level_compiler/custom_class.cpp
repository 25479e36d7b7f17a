// A custom class is written as data-class="KPTrapButton" with one data-param-NAME per property;
// lists are names separated by blanks and become an array holding one array of texts.
#include "attributes.h"
#include "element_records.h"
#include "node_builders.h"
#include "source_error.h"
#include "svg_geometry.h"

#include <sstream>

namespace levels {

using namespace content;

namespace {

// What follows this prefix in an attribute's name is the property name, compared exactly and with
// case: data-param-beamTime sets beamTime.
const std::string paramPrefix = "data-param-";

// Runs of blanks, tabs and line breaks count as one separator, so a value of blanks alone gives an
// empty list.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> list;
  for (std::string word; in >> word;) list.push_back(word);
  return list;
}

}  // namespace

// A missing data-tag means 0, but one that is present and empty is an error, because tagNumber
// finds nothing in an empty text.
int tagOf(const pugi::xml_node& element) {
  if (!has(element, "data-tag")) return 0;
  auto tag = tagNumber(element.attribute("data-tag").value());
  if (!tag)
    throw SourceError(describe(element) + " data-tag \"" + element.attribute("data-tag").value() +
                      "\" is not a tag name or number");
  return *tag;
}

// Returns nothing for an element without data-class; otherwise checks the data-param attributes
// against the class's properties and converts them by type. It also fills className, texts and
// lists in facts, so callers that store a copy of facts must do so after this call.
std::optional<Plist> customClassInfo(const pugi::xml_node& element, NodeFacts& facts) {
  const std::string className = text(element, "data-class");
  if (className.empty()) {
    for (auto attribute : element.attributes()) {
      // Searching backwards from position 0 can match at the start alone, which makes this a
      // "starts with" test. A parameter without a class is reported here instead of being dropped.
      if (std::string(attribute.name()).rfind(paramPrefix, 0) == 0)
        throw SourceError(describe(element) + " has " + attribute.name() + " but no data-class");
    }
    return std::nullopt;
  }
  const auto* properties = classProperties(className);
  if (!properties) throw SourceError(describe(element) + " data-class \"" + className + "\" is not a custom class");
  facts.className = className;

  Plist values = Plist::dict();
  for (auto attribute : element.attributes()) {
    std::string name = attribute.name();
    if (name.rfind(paramPrefix, 0) != 0) continue;
    std::string property = name.substr(paramPrefix.size());
    const PropertyInfo* info = nullptr;
    for (const auto& candidate : *properties) {
      if (property == candidate.name) info = &candidate;
    }
    // Properties that are not written are simply absent from the result; a name the class lacks
    // stops the build.
    if (!info) throw SourceError(describe(element) + " " + name + ": " + className + " has no property " + property);
    const std::string what = describe(element) + " " + name;
    switch (info->type) {
      case PropertyType::Number:
        values.set(property, Plist::real(parseNumber(attribute.value(), what)));
        break;
      case PropertyType::Boolean:
        values.set(property, Plist::boolean(parseFlag(attribute.value(), what)));
        break;
      case PropertyType::Text:
        values.set(property, Plist::string(attribute.value()));
        // Texts and lists are also kept in facts as plain strings; numbers and booleans go into
        // the document alone.
        facts.texts[property] = attribute.value();
        break;
      case PropertyType::List: {
        // The words sit in an array inside another array: "a b" becomes [[a, b]], and an empty
        // value becomes [[]] with the inner array still there.
        Plist inner = Plist::array();
        for (const std::string& word : words(attribute.value())) inner.add(Plist::string(word));
        facts.lists[property] = words(attribute.value());
        Plist outer = Plist::array();
        outer.add(std::move(inner));
        values.set(property, std::move(outer));
        break;
      }
    }
  }
  Plist info = Plist::dict();
  info.set("ClassName", Plist::string(className));
  info.set("ClassRepresentation", std::move(values));
  return info;
}

}  // namespace levels
