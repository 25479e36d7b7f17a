/*
 * Stores value objects by key and converts them on demand when a typed getter is called. The
 * getters share objectForKey for the lookup; a present object does its own conversion, and an
 * absent one leads to a default value. Points, sizes and rectangles are kept as text and parsed at
 * each call. The map owns its objects, so returned pointers last only until their entry is
 * replaced or removed.
 */
#include "loader/kp_dictionary.h"

#include <istream>

#include "loader/kp_array.h"
#include "loader/kp_reader.h"
#include "platform/runtime/console.h"

namespace {

void notAvailable(const char* what, std::string_view key) {
  platform::console(std::string(what) + " for key " + std::string(key) + " is not available");
}

}  // namespace

KPDictionary::KPDictionary() = default;
KPDictionary::~KPDictionary() = default;

std::unique_ptr<KPDictionary> KPDictionary::initWithContentOfFile(std::istream* file,
                                                                  std::optional<std::string_view> openingLine) {
  if (!file) {
    platform::console("Table in KPDictionary is nil");
    return emptyDictionary();
  }
  // Only the presence of the opening line matters, not its text. Without it the reader searches
  // for the root; with it the stream must already be past that line, because reading starts at the
  // next one.
  if (!openingLine) return kp_reader::readDocument(*file);
  auto dict = emptyDictionary();
  kp_reader::readDictionaryLines(*file, *dict, 1);
  return dict;
}

std::unique_ptr<KPDictionary> KPDictionary::emptyDictionary() { return std::make_unique<KPDictionary>(); }

std::unique_ptr<KPDictionary> KPDictionary::initWithDictionary(const KPDictionary* source) {
  auto copy = emptyDictionary();
  if (!source) return copy;
  // Copying each object, not its pointer, keeps the two dictionaries independent.
  for (const auto& [key, object] : source->entries_) copy->entries_.emplace(key, object->copy());
  return copy;
}

KPObject* KPDictionary::objectForKey(std::string_view key) const {
  // The map's transparent comparison finds a string_view directly, without building a temporary
  // string.
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : found->second.get();
}

// A missing key is silent here, unlike in arrayForKey. kp_customClassFromDescription uses this to
// probe for an optional "CustomClassInfo".
KPDictionary* KPDictionary::dictForKey(std::string_view key) const {
  const KPObject* object = objectForKey(key);
  return object ? object->dictValue() : nullptr;
}

KPArray* KPDictionary::arrayForKey(std::string_view key) const {
  const KPObject* object = objectForKey(key);
  if (!object) {
    notAvailable("Array", key);
    return nullptr;
  }
  // A wrong type only prints a line; what the caller gets is still decided by arrayValue.
  if (object->type() != KP_ARRAY_TYPE) platform::console("Object for key " + std::string(key) + " is not an array");
  return object->arrayValue();
}

// The empty default and the console line apply only to a missing key. An object of another type is
// asked for its text instead, and the numeric and flag getters below work the same way.
std::string KPDictionary::stringForKey(std::string_view key) const {
  if (const KPObject* object = objectForKey(key)) return object->stringValue();
  notAvailable("String", key);
  return {};
}

double KPDictionary::floatForKey(std::string_view key) const {
  if (const KPObject* object = objectForKey(key)) return object->floatValue();
  notAvailable("Float", key);
  return 0;
}

int KPDictionary::intForKey(std::string_view key) const {
  if (const KPObject* object = objectForKey(key)) return object->intValue();
  notAvailable("Int", key);
  return 0;
}

bool KPDictionary::boolForKey(std::string_view key) const {
  if (const KPObject* object = objectForKey(key)) return object->boolValue();
  notAvailable("Bool", key);
  return false;
}

KPPoint KPDictionary::pointForKey(std::string_view key) const {
  if (const KPObject* object = objectForKey(key)) return kp_pointFromString(object->stringValue());
  notAvailable("Point", key);
  return {};
}

KPSize KPDictionary::sizeForKey(std::string_view key) const {
  if (const KPObject* object = objectForKey(key)) return kp_sizeFromString(object->stringValue());
  notAvailable("Size", key);
  return {};
}

KPRect KPDictionary::rectForKey(std::string_view key) const {
  if (const KPObject* object = objectForKey(key)) return kp_rectFromString(object->stringValue());
  notAvailable("Rect", key);
  return {};
}

// Storing "b" under a key that holds "a" destroys the old object, so pointers fetched earlier for
// that key become invalid. A null object erases an existing entry and does nothing for an unknown
// key, so the map never gains a null entry here.
void KPDictionary::setObjectForKey(std::unique_ptr<KPObject> object, std::string_view key) {
  const auto found = entries_.find(key);
  if (found != entries_.end()) {
    if (object)
      found->second = std::move(object);
    else
      entries_.erase(found);
  } else if (object) {
    // The key is copied into the map, so the caller's text need not outlive the call.
    entries_.emplace(std::string(key), std::move(object));
  }
}

void KPDictionary::removeObjectForKey(std::string_view key) {
  const auto found = entries_.find(key);
  if (found != entries_.end()) entries_.erase(found);
}

void KPDictionary::removeAllObjects() { entries_.clear(); }

std::vector<std::string> KPDictionary::allKeys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  // Walking the map yields the keys in byte order, whatever order they were added in.
  for (const auto& entry : entries_) keys.push_back(entry.first);
  return keys;
}

std::map<std::string, KPPlainValue> KPDictionary::tableWithKeysAndObjects() const {
  std::map<std::string, KPPlainValue> table;
  // Objects with no plain value are left out, so the table can be smaller than count().
  for (const auto& [key, object] : entries_)
    if (auto plain = object->plainValue()) table.emplace(key, std::move(*plain));
  return table;
}
