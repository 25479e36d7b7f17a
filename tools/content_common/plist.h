// Property-list values as the document reader expects them, and their writer.
// The reader is line based: every element gets a line of its own, and text is taken as written
// (no entities are decoded), so texts that would need escaping are refused when they are made.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace content {

struct Point {
  double x = 0;
  double y = 0;
};

class Plist {
 public:
  enum class Kind { Dict, Array, String, Real, Integer, Bool };

  static Plist dict();
  static Plist array();
  static Plist string(std::string text);
  static Plist real(double value);
  static Plist integer(long long value);
  static Plist boolean(bool value);
  static Plist point(Point p);                                // "{x, y}"
  static Plist size(double w, double h);                      // "{w, h}"
  static Plist rect(double x, double y, double w, double h);  // "{{x, y}, {w, h}}"

  // Dictionaries keep the order in which keys were set; setting a key again replaces its value.
  Plist& set(const std::string& key, Plist value);
  Plist& add(Plist value);

  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }
  const std::vector<std::pair<std::string, Plist>>& entries() const { return entries_; }
  const std::vector<Plist>& items() const { return items_; }
  const Plist* find(const std::string& key) const;

  // The whole document: XML declaration, <plist> and this value as its root.
  std::string document() const;

 private:
  explicit Plist(Kind kind) : kind_(kind) {}
  void write(std::string& out, int depth) const;

  Kind kind_;
  std::string text_;
  std::vector<std::pair<std::string, Plist>> entries_;
  std::vector<Plist> items_;
};

// Shortest text that reads back as the same double ("0.5", "12", "-3.25").
std::string formatNumber(double value);

// Writes the bytes to the path, making its folders.
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace content
