// The vocabulary levels are written in: the element tag numbers and the custom classes with
// their properties, as the loader and the game read them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace levels {

// A tag given by name ("HERO") or number ("1"); nothing when it is neither.
std::optional<int> tagNumber(const std::string& text);
std::string tagName(int tag);

enum class PropertyType { Number, Boolean, Text, List };

struct PropertyInfo {
  const char* name;
  PropertyType type;
};

// The properties of a custom class, or nothing for a name that is not one of the classes.
const std::vector<PropertyInfo>* classProperties(const std::string& className);

// The class an element with this tag must carry ("" when the tag needs none).
std::string requiredClassForTag(int tag);

}  // namespace levels
