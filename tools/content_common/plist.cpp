/*
 * Builds property-list values and writes them out as XML text. Scalars are turned into their final
 * text when they are created, so kind_ mostly decides which tags go around text_, while
 * dictionaries and arrays own their children by value. Text is checked on the way in, by string
 * and set, and the recursive write then emits it unescaped. document wraps that output in the
 * header and footer, and writeFile puts finished bytes on disk.
 */
#include "plist.h"

#include "source_error.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace content {

namespace {

// Quotes pass, because text ends up only between tags and never inside an attribute.
void requirePlainText(const std::string& text) {
  for (char c : text) {
    if (c == '<' || c == '>' || c == '&' || c == '\n' || c == '\r') {
      throw SourceError("the text \"" + text + "\" holds a character documents cannot carry (< > & or a line break)");
    }
  }
}

}  // namespace

// Infinities and NaN become 0 as well. Without a format argument to_chars picks the shorter of
// fixed and exponent notation and ignores the locale, so the decimal sign stays a dot. The longest
// such double takes 24 characters, so the buffer cannot run out and result.ec needs no check.
std::string formatNumber(double value) {
  if (value == 0 || !std::isfinite(value)) return "0";  // also turns -0 into 0
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

Plist Plist::dict() { return Plist(Kind::Dict); }
Plist Plist::array() { return Plist(Kind::Array); }

Plist Plist::string(std::string text) {
  requirePlainText(text);
  Plist p(Kind::String);
  p.text_ = std::move(text);
  return p;
}

Plist Plist::real(double value) {
  Plist p(Kind::Real);
  p.text_ = formatNumber(value);
  return p;
}

Plist Plist::integer(long long value) {
  Plist p(Kind::Integer);
  p.text_ = std::to_string(value);
  return p;
}

Plist Plist::boolean(bool value) {
  Plist p(Kind::Bool);
  p.text_ = value ? "true" : "false";
  return p;
}

// Geometry is stored as Kind::String; a reader has to take the braces apart itself.
Plist Plist::point(Point pt) { return string("{" + formatNumber(pt.x) + ", " + formatNumber(pt.y) + "}"); }
Plist Plist::size(double w, double h) { return point({w, h}); }

Plist Plist::rect(double x, double y, double w, double h) {
  return string("{{" + formatNumber(x) + ", " + formatNumber(y) + "}, {" + formatNumber(w) + ", " + formatNumber(h) +
                "}}");
}

// A replaced key keeps its old place in the order. The returned reference points into entries_, so
// adding another key may reallocate the vector and leave it dangling. The search is linear.
Plist& Plist::set(const std::string& key, Plist value) {
  requirePlainText(key);
  for (auto& entry : entries_) {
    if (entry.first == key) {
      entry.second = std::move(value);
      return entry.second;
    }
  }
  entries_.emplace_back(key, std::move(value));
  return entries_.back().second;
}

Plist& Plist::add(Plist value) {
  items_.push_back(std::move(value));
  return items_.back();
}

// Gives null for an absent key. The pointer has the same lifetime limit as the reference from set.
const Plist* Plist::find(const std::string& key) const {
  for (const auto& entry : entries_) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

// Appends to out, so one string is shared by the whole recursion. A key line and its value both
// sit one tab deeper than their dictionary.
void Plist::write(std::string& out, int depth) const {
  const std::string indent(depth, '\t');
  switch (kind_) {
    case Kind::Dict:
      if (entries_.empty()) {
        out += indent + "<dict/>\n";
        return;
      }
      out += indent + "<dict>\n";
      for (const auto& [key, value] : entries_) {
        out += indent + "\t<key>" + key + "</key>\n";
        value.write(out, depth + 1);
      }
      out += indent + "</dict>\n";
      return;
    case Kind::Array:
      if (items_.empty()) {
        out += indent + "<array/>\n";
        return;
      }
      out += indent + "<array>\n";
      for (const auto& item : items_) item.write(out, depth + 1);
      out += indent + "</array>\n";
      return;
    case Kind::String:
      // An empty <string></string> keeps its value; the self-closing form would be skipped.
      out += indent + "<string>" + text_ + "</string>\n";
      return;
    case Kind::Real:
      out += indent + "<real>" + text_ + "</real>\n";
      return;
    case Kind::Integer:
      out += indent + "<integer>" + text_ + "</integer>\n";
      return;
    case Kind::Bool:
      out += indent + (text_ == "true" ? "<true/>\n" : "<false/>\n");
      return;
  }
}

std::string Plist::document() const {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<plist version=\"1.0\">\n";
  write(out, 0);
  out += "</plist>\n";
  return out;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::filesystem::path target(path);
  // A bare file name has an empty parent path, which must not reach create_directories. Folders
  // that already exist are no error.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
  // Binary mode keeps line feeds from being translated on Windows, so the file holds exactly the
  // given bytes.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state, so this check reports that case too.
  if (!out) throw SourceError("cannot write " + path);
}

}  // namespace content
