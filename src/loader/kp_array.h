// kp_array: a property-list array, an ordered list of owned value objects.
// Positions count from 1; a position outside 1..count gives no element.
#pragma once
#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "loader/kp_helpers.h"
#include "loader/kp_object.h"

class KPDictionary;

class KPArray {
 public:
  KPArray();
  ~KPArray();
  KPArray(const KPArray&) = delete;
  KPArray& operator=(const KPArray&) = delete;

  // Reads the array opened by `openingLine` (or by the file's current line) from the following
  // lines up to its closing line or the end of the file. A missing file prints one line and
  // gives an empty array.
  static std::unique_ptr<KPArray> initWithContentOfFile(std::istream* file,
                                                        std::optional<std::string_view> openingLine = {});
  static std::unique_ptr<KPArray> emptyArray();
  // Deep copy: shares nothing with the source. No source gives an empty array.
  static std::unique_ptr<KPArray> initWithArray(const KPArray* source);

  int count() const { return static_cast<int>(elements_.size()); }
  KPObject* objectAtIndex(int index) const;
  KPDictionary* dictAtIndex(int index) const;
  KPArray* arrayAtIndex(int index) const;
  KPPoint pointAtIndex(int index) const;

  // Appends; no object is ignored.
  void addObject(std::unique_ptr<KPObject> object);
  // Appends the plain value of every element that is not a container, in order.
  void insertObjectsInTable(std::vector<KPPlainValue>* list) const;
  void release() { elements_.clear(); }

  const std::vector<std::unique_ptr<KPObject>>& elements() const { return elements_; }

 private:
  std::vector<std::unique_ptr<KPObject>> elements_;
};

// Value objects can hold either container, so both are complete wherever one is used.
#include "loader/kp_dictionary.h"
