/*
 * Parses a property-list file with pugixml and rebuilds it as a Plist tree. readPlistFile finds
 * the top dictionary, and valueOf converts it recursively through the same factories that build
 * new values, so their text checks and number formatting apply again. The result copies its
 * strings and does not depend on the parsed XML.
 */
#include "plist_reader.h"

#include "source_error.h"

#include <cstdlib>
#include <pugixml.hpp>

namespace content {

namespace {

Plist valueOf(const pugi::xml_node& element) {
  const std::string kind = element.name();
  if (kind == "dict") {
    Plist dict = Plist::dict();
    // Holds the latest key until the value element after it arrives. When a key occurs twice, set
    // lets the later value win.
    std::string key;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      if (std::string(child.name()) == "key")
        key = child.text().get();
      else
        dict.set(key, valueOf(child));
    }
    return dict;
  }
  if (kind == "array") {
    Plist array = Plist::array();
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
      if (child.type() == pugi::node_element) array.add(valueOf(child));
    }
    return array;
  }
  // pugixml decodes entities while loading, so an escaped ampersand arrives as the bare character
  // and is refused with a SourceError.
  if (kind == "string") return Plist::string(element.text().get());
  // The number is formatted anew, so 0.50 comes back as 0.5.
  if (kind == "real") return Plist::real(std::strtod(element.text().get(), nullptr));
  if (kind == "integer") return Plist::integer(std::strtoll(element.text().get(), nullptr, 10));
  if (kind == "true") return Plist::boolean(true);
  if (kind == "false") return Plist::boolean(false);
  throw SourceError("unknown property-list element <" + kind + ">");
}

}  // namespace

Plist readPlistFile(const std::string& path) {
  pugi::xml_document xml;
  auto result = xml.load_file(path.c_str());
  if (!result) throw SourceError(path + ": cannot be read as a property list: " + result.description());
  // The outer element's name is not checked; its first dict child is taken, and a file whose top
  // value is an array is refused.
  pugi::xml_node root = xml.document_element().child("dict");
  if (!root) throw SourceError(path + ": holds no dictionary");
  return valueOf(root);
}

}  // namespace content
