// kp_dictionary: a property-list dictionary, key texts to owned value objects.
// Keys are exact byte strings; the order of keys is not part of the document. Typed readers
// answer a missing key with a fixed default (0, "", false, zero point, size or rectangle, or
// nothing for a container) and one console line, so loading always goes on.
#pragma once
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loader/kp_array.h"
#include "loader/kp_helpers.h"
#include "loader/kp_object.h"

class KPDictionary {
 public:
  KPDictionary();
  ~KPDictionary();
  KPDictionary(const KPDictionary&) = delete;
  KPDictionary& operator=(const KPDictionary&) = delete;

  // Reads a dictionary from an open document. Without an opening line, lines are skipped up to
  // the first one containing <dict>, which opens the root; with the line that opened a nested
  // dictionary, reading goes on from the next line. Ends at the dictionary's closing line or
  // at the end of the file. A missing file prints one line and gives an empty dictionary.
  static std::unique_ptr<KPDictionary> initWithContentOfFile(std::istream* file,
                                                             std::optional<std::string_view> openingLine = {});
  static std::unique_ptr<KPDictionary> emptyDictionary();
  // Deep copy: shares nothing with the source. No source gives an empty dictionary.
  static std::unique_ptr<KPDictionary> initWithDictionary(const KPDictionary* source);

  KPObject* objectForKey(std::string_view key) const;
  KPDictionary* dictForKey(std::string_view key) const;
  KPArray* arrayForKey(std::string_view key) const;
  std::string stringForKey(std::string_view key) const;
  double floatForKey(std::string_view key) const;
  int intForKey(std::string_view key) const;
  bool boolForKey(std::string_view key) const;
  KPPoint pointForKey(std::string_view key) const;
  KPSize sizeForKey(std::string_view key) const;
  KPRect rectForKey(std::string_view key) const;

  // Releases what the key held, then stores the object (no object just removes the key).
  void setObjectForKey(std::unique_ptr<KPObject> object, std::string_view key);
  void removeObjectForKey(std::string_view key);
  void removeAllObjects();
  void release() { removeAllObjects(); }

  bool isEmpty() const { return entries_.empty(); }
  std::size_t count() const { return entries_.size(); }
  // Sorted, though documents give keys no order.
  std::vector<std::string> allKeys() const;
  // Every entry that is not a container, as a plain value; entries without content are left out.
  std::map<std::string, KPPlainValue> tableWithKeysAndObjects() const;

  // Entries in key order, for walking the whole tree.
  const std::map<std::string, std::unique_ptr<KPObject>, std::less<>>& entries() const { return entries_; }

 private:
  std::map<std::string, std::unique_ptr<KPObject>, std::less<>> entries_;
};
