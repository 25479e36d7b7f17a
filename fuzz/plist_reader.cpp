// The property-list reader: any bytes, read as a document, copied deep and read back through
// the typed accessors of every entry.
#include <sstream>

#include "fuzz_scene.h"
#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "loader/kp_reader.h"

namespace {

// Declared ahead because walk and walkObject call each other: dictionaries hold objects, and an
// object may hold a dictionary.
void walk(const KPDictionary& dictionary, int depth);

void walkObject(const KPObject& object, int depth) {
  // Bounds the recursion on deeply nested input: depth starts at 0 and grows by one per container,
  // so 300 is still read and 301 is not.
  if (depth > 300) return;
  object.stringValue();
  object.numberValue();
  object.plainValue();
  if (const KPDictionary* d = object.type() == KP_DICT_TYPE ? object.dictValue() : nullptr) walk(*d, depth + 1);
  if (const KPArray* a = object.type() == KP_ARRAY_TYPE ? object.arrayValue() : nullptr)
    for (int i = 1; i <= a->count(); ++i)
      if (const KPObject* element = a->objectAtIndex(i)) walkObject(*element, depth + 1);
}

void walk(const KPDictionary& dictionary, int depth) {
  for (const std::string& key : dictionary.allKeys()) {
    if (const KPObject* object = dictionary.objectForKey(key)) walkObject(*object, depth);
    // Both run for each key whatever its value's type, so they also meet values of other kinds.
    dictionary.pointForKey(key);
    dictionary.rectForKey(key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ConsoleCapture quiet;
  std::istringstream in{std::string(fuzz::bytes(data, size))};
  auto document = kp_reader::readDocument(in);
  if (!document) return 0;
  walk(*document, 0);
  auto copy = KPDictionary::initWithDictionary(document.get());
  // Walking the copy too reads back every entry the copying produced.
  if (copy) walk(*copy, 0);
  return 0;
}
