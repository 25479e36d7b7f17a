/*
 * Turns a document with one tag per line into a tree of KPObject values held in dictionaries and
 * arrays. readDocument finds the root; from there readDictionaryLines and readArrayLines pull
 * lines from one shared stream and call nestedValue, which calls them back one level deeper.
 * Because the stream position is shared, a nested read has to consume its own closing line before
 * its parent goes on. Closing lines of the wrong kind are reported to the console and do not end
 * the read.
 */
#include "loader/kp_reader.h"

#include <fstream>
#include <istream>
#include <string_view>
#include <vector>

#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "platform/runtime/console.h"

namespace {

enum class Line {
  key,
  string,
  real,
  integer,
  isTrue,
  isFalse,
  dictOpen,
  dictClose,
  dictEmpty,
  arrayOpen,
  arrayClose,
  arrayEmpty,
  other
};

struct Test {
  std::string_view tag;
  Line line;
};

// The order decides what a line holding several tags is.
constexpr Test kDictionaryTests[] = {
    {"<key>", Line::key},         {"<string>", Line::string},     {"<real>", Line::real},
    {"<integer>", Line::integer}, {"<true/>", Line::isTrue},      {"<false/>", Line::isFalse},
    {"<dict>", Line::dictOpen},   {"</dict>", Line::dictClose},   {"<dict/>", Line::dictEmpty},
    {"<array>", Line::arrayOpen}, {"</array>", Line::arrayClose}, {"<array/>", Line::arrayEmpty},
};

// Has no key test, so a line with only a key tag counts as other inside an array. The closing dict
// tag comes last and is reported only when the line holds no other listed tag.
constexpr Test kArrayTests[] = {
    {"<string>", Line::string},     {"<real>", Line::real},       {"<integer>", Line::integer},
    {"<true/>", Line::isTrue},      {"<false/>", Line::isFalse},  {"<dict>", Line::dictOpen},
    {"<dict/>", Line::dictEmpty},   {"<array>", Line::arrayOpen}, {"</array>", Line::arrayClose},
    {"<array/>", Line::arrayEmpty}, {"</dict>", Line::dictClose},
};

enum class Container { dictionary, array };

// The first table entry found wins, wherever its tag stands in the text: a line with both a key
// and a string tag is a key in a dictionary but a string in an array.
Line classify(std::string_view text, Container in) {
  // Generic because the tables have 12 and 11 entries and are therefore different array types.
  const auto check = [&](const auto& tests) {
    for (const Test& test : tests)
      if (text.find(test.tag) != std::string_view::npos) return test.line;
    return Line::other;
  };
  return in == Container::dictionary ? check(kDictionaryTests) : check(kArrayTests);
}

// The value a scalar or empty-container line stands for; nothing for other lines.
std::unique_ptr<KPObject> scalarValue(Line line, std::string_view text) {
  switch (line) {
    case Line::string: {
      auto value = kp_valueForField(text);
      // A string line without a readable value still yields an object, typed as a string but with
      // empty content, so the caller has something to store.
      return KPObject::init(value ? KPObject::Content(std::move(*value)) : KPObject::Content(), STRING_TYPE);
    }
    case Line::real:
    case Line::integer: {
      const auto value = kp_valueForField(text);
      const auto number = value ? kp_numberValue(*value) : std::nullopt;
      return KPObject::init(number ? KPObject::Content(*number) : KPObject::Content(),
                            line == Line::real ? FLOAT_TYPE : INT_TYPE);
    }
    case Line::isTrue:
      return KPObject::init(true, BOOL_TYPE);
    case Line::isFalse:
      return KPObject::init(false, BOOL_TYPE);
    case Line::dictEmpty:
      return KPObject::init(KPDictionary::emptyDictionary(), KP_DICT_TYPE);
    case Line::arrayEmpty:
      return KPObject::init(KPArray::emptyArray(), KP_ARRAY_TYPE);
    default:
      return nullptr;
  }
}

// Reads past a container that is too deep, keeping to the same line rules so that its closing
// line is found where the reader would have found it.
void skipBranch(std::istream& in, Container kind) {
  // Holds the kinds still open, innermost last, starting with the skipped container, whose opening
  // line is already consumed. Using a vector here means that further nesting adds no recursion.
  std::vector<Container> open{kind};
  std::string text;
  while (!open.empty() && std::getline(in, text)) {
    const Line line = classify(text, open.back());
    if (line == Line::dictOpen)
      open.push_back(Container::dictionary);
    else if (line == Line::arrayOpen)
      open.push_back(Container::array);
    else if ((line == Line::dictClose && open.back() == Container::dictionary) ||
             (line == Line::arrayClose && open.back() == Container::array))
      open.pop_back();
  }
}

// A nested container opened by `line`, read to its end; nothing when it is nested too deep.
std::unique_ptr<KPObject> nestedValue(std::istream& in, Line line, int depth) {
  const Container kind = line == Line::dictOpen ? Container::dictionary : Container::array;
  // The root is level 1 and callers pass their own depth plus one, so levels 2 to 256 are read and
  // level 257 is skipped. Skipping must still consume the lines, or the contents would be taken
  // for the parent's.
  if (depth > kp_reader::kMaxNesting) {
    platform::console("ERROR: Containers nested deeper than " + std::to_string(kp_reader::kMaxNesting) +
                      " levels are left out.");
    skipBranch(in, kind);
    return nullptr;
  }
  if (kind == Container::dictionary) {
    auto dict = KPDictionary::emptyDictionary();
    kp_reader::readDictionaryLines(in, *dict, depth);
    return KPObject::init(std::move(dict), KP_DICT_TYPE);
  }
  auto array = KPArray::emptyArray();
  kp_reader::readArrayLines(in, *array, depth);
  return KPObject::init(std::move(array), KP_ARRAY_TYPE);
}

}  // namespace

namespace kp_reader {

void readDictionaryLines(std::istream& in, KPDictionary& dict, int depth) {
  std::string key;  // a value line before the first key is stored under ""
  std::string text;
  while (std::getline(in, text)) {
    const Line line = classify(text, Container::dictionary);
    switch (line) {
      case Line::key:
        // The key stays in force until the next key line, as storing a value does not clear it.
        key = kp_valueForField(text).value_or("");
        break;
      case Line::dictClose:
        return;
      case Line::arrayClose:
        platform::console("ERROR: End of array cannot be in a dictionary");
        break;
      case Line::dictOpen:
      case Line::arrayOpen:
        // A container that was too deep comes back null and is not stored, so its key gets no
        // entry from this line.
        if (auto value = nestedValue(in, line, depth + 1)) dict.setObjectForKey(std::move(value), key);
        break;
      case Line::other:
        break;
      default:
        dict.setObjectForKey(scalarValue(line, text), key);
        break;
    }
  }
}

void readArrayLines(std::istream& in, KPArray& array, int depth) {
  std::string text;
  while (std::getline(in, text)) {
    const Line line = classify(text, Container::array);
    switch (line) {
      case Line::arrayClose:
        return;
      case Line::dictClose:
        platform::console("ERROR: Can't have end of dict in an array.");
        break;
      case Line::dictOpen:
      case Line::arrayOpen:
        array.addObject(nestedValue(in, line, depth + 1));
        break;
      case Line::other:
        break;
      default:
        array.addObject(scalarValue(line, text));
        break;
    }
  }
}

std::unique_ptr<KPDictionary> readDocument(std::istream& in) {
  auto root = KPDictionary::emptyDictionary();
  std::string text;
  while (std::getline(in, text)) {
    // The rest of the stream after the root's closing line is not read. Without an opening dict
    // line the result is an empty dictionary, not null.
    if (text.find("<dict>") != std::string::npos) {
      readDictionaryLines(in, *root, 1);
      break;
    }
  }
  return root;
}

}  // namespace kp_reader

std::unique_ptr<KPDictionary> kp_readDocumentFile(const std::string& path) {
  // Binary mode leaves line endings untranslated, so a CR may stay at the end of a line; the
  // substring tests find the tags regardless.
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  return kp_reader::readDocument(in);
}
