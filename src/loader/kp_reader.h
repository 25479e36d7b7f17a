// kp_reader: the one-pass line reader of property-list documents.
// Each line is one element: it is classified by the first tag, in a fixed order per container
// kind, that it contains anywhere (a plain substring test, no XML parsing), and every line
// that passes no test is skipped. So an element spread over lines, or several on one line, is
// not read as such; documents are written one element per line. A container nested more than
// kMaxNesting deep is left out with one console line instead of recursing further.
#pragma once
#include <iosfwd>
#include <memory>
#include <string>

class KPArray;
class KPDictionary;

namespace kp_reader {

inline constexpr int kMaxNesting = 256;

// Reads the lines after an opening line into the container, up to its closing line or the end
// of the file. `depth` is the container's own nesting level (the root dictionary is 1).
void readDictionaryLines(std::istream& in, KPDictionary& dict, int depth);
void readArrayLines(std::istream& in, KPArray& array, int depth);

// Skips lines up to the first containing <dict>, then reads that dictionary.
std::unique_ptr<KPDictionary> readDocument(std::istream& in);

}  // namespace kp_reader

// Opens and reads a document file; nothing when the file cannot be opened.
std::unique_ptr<KPDictionary> kp_readDocumentFile(const std::string& path);
