// Typed reading of the data-* attributes that sources use for their settings.
#pragma once

#include "plist.h"

#include <pugixml.hpp>

#include <string>

namespace content {

// How messages name an element: the sprite "Door", the rect "Floor", a rect.
std::string describe(const pugi::xml_node& element);

bool has(const pugi::xml_node& element, const char* name);
std::string text(const pugi::xml_node& element, const char* name, const std::string& fallback = "");
double number(const pugi::xml_node& element, const char* name, double fallback);
long long integer(const pugi::xml_node& element, const char* name, long long fallback);
bool flag(const pugi::xml_node& element, const char* name, bool fallback);
Point pair(const pugi::xml_node& element, const char* name, Point fallback);

}  // namespace content
