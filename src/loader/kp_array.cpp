/*
 * Implements a list that owns its value objects and is addressed from position 1. Its typed
 * getters go through objectAtIndex, so a bad position ends as null or a default point instead of
 * an out-of-range access. Filling from a stream is left to kp_reader, and copying asks each
 * element to copy itself.
 */
#include "loader/kp_array.h"

#include <istream>

#include "loader/kp_dictionary.h"
#include "loader/kp_reader.h"
#include "platform/runtime/console.h"

KPArray::KPArray() = default;
KPArray::~KPArray() = default;

// The opening line is not used: the stream must already stand on the first line after it.
std::unique_ptr<KPArray> KPArray::initWithContentOfFile(std::istream* file, std::optional<std::string_view>) {
  auto array = emptyArray();
  if (!file) {
    platform::console("Table in KPArray is nil");
    return array;
  }
  kp_reader::readArrayLines(*file, *array, 1);
  return array;
}

std::unique_ptr<KPArray> KPArray::emptyArray() { return std::make_unique<KPArray>(); }

std::unique_ptr<KPArray> KPArray::initWithArray(const KPArray* source) {
  auto copy = emptyArray();
  if (!source) return copy;
  copy->elements_.reserve(source->elements_.size());
  for (const auto& object : source->elements_) copy->elements_.push_back(object->copy());
  return copy;
}

KPObject* KPArray::objectAtIndex(int index) const {
  // With three elements, 1 to 3 map to slots 0 to 2, while 0, 4 and negatives give null.
  if (index < 1 || index > count()) return nullptr;
  return elements_[static_cast<std::size_t>(index - 1)].get();
}

KPDictionary* KPArray::dictAtIndex(int index) const {
  const KPObject* object = objectAtIndex(index);
  return object ? object->dictValue() : nullptr;
}

KPArray* KPArray::arrayAtIndex(int index) const {
  const KPObject* object = objectAtIndex(index);
  return object ? object->arrayValue() : nullptr;
}

KPPoint KPArray::pointAtIndex(int index) const {
  const KPObject* object = objectAtIndex(index);
  return object ? kp_pointFromString(object->stringValue()) : KPPoint{};
}

void KPArray::addObject(std::unique_ptr<KPObject> object) {
  // Dropping null here lets the other loops dereference elements unchecked.
  if (object) elements_.push_back(std::move(object));
}

void KPArray::insertObjectsInTable(std::vector<KPPlainValue>* list) const {
  if (!list) return;
  for (const auto& object : elements_)
    if (auto plain = object->plainValue()) list->push_back(std::move(*plain));
}
