/*
 * Writes a property-list tree as indented JSON text by appending to one string. Dictionaries and
 * arrays pass each of their values to the value writer, which calls back into them for nested
 * containers, so the three recurse together, one depth step per container. The tree is only read,
 * and the text ends with a newline.
 */
#include "loader/kp_json.h"

#include <cstdio>

#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"

namespace {

void quoted(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // The cast matters where char is signed: bytes of 0x80 and up would otherwise be negative
        // and count as control characters. They pass through unchanged, so UTF-8 text stays as it
        // is.
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void indent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }

void value(std::string& out, const KPObject& object, int depth);

void entries(std::string& out, const KPDictionary& dict, int depth) {
  if (dict.isEmpty()) {
    out += "{}";
    return;
  }
  out += "{\n";
  bool first = true;
  for (const auto& [key, object] : dict.entries()) {
    if (!first) out += ",\n";
    first = false;
    indent(out, depth + 1);
    quoted(out, key);
    out += ": ";
    value(out, *object, depth + 1);
  }
  out += '\n';
  indent(out, depth);
  out += '}';
}

void elements(std::string& out, const KPArray& array, int depth) {
  if (array.count() == 0) {
    out += "[]";
    return;
  }
  out += "[\n";
  // KPArray counts from 1, so the last index is count() itself.
  for (int i = 1; i <= array.count(); ++i) {
    if (i > 1) out += ",\n";
    indent(out, depth + 1);
    value(out, *array.objectAtIndex(i), depth + 1);
  }
  out += '\n';
  indent(out, depth);
  out += ']';
}

void value(std::string& out, const KPObject& object, int depth) {
  out += "{\"type\": " + std::to_string(object.type());
  const auto& content = object.content();
  // Tested before the chain below because a container alternative may hold a null pointer, which
  // the chain would dereference. A real of 0.5 becomes {"type": 1, "value": 0.5}.
  if (!object.hasContent()) {
    out += '}';
    return;
  }
  out += ", \"value\": ";
  if (const double* number = std::get_if<double>(&content))
    out += kp_numberText(*number);
  else if (const bool* flag = std::get_if<bool>(&content))
    out += *flag ? "true" : "false";
  else if (const std::string* text = std::get_if<std::string>(&content))
    quoted(out, *text);
  else if (const auto* dict = std::get_if<std::unique_ptr<KPDictionary>>(&content))
    entries(out, **dict, depth);
  else if (const auto* array = std::get_if<std::unique_ptr<KPArray>>(&content))
    elements(out, **array, depth);
  out += '}';
}

}  // namespace

std::string kp_jsonFromDictionary(const KPDictionary& root) {
  std::string out;
  entries(out, root, 0);
  out += '\n';
  return out;
}
