// font_face COLLECTION INDEX OUTPUT
// Writes face INDEX of an OpenType font collection as a single font file. A collection's faces
// share tables; the game's text module opens the first face of a file, so a face that is not
// the first (Simplified Chinese in the CJK collection) needs a file of its own. The tables are
// copied unchanged in their directory order, each 4-byte aligned, and the file's table
// directory and whole-file checksum adjustment are written anew, so the output is byte-for-byte
// the same for the same input.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t read32(const Bytes& data, std::size_t at) {
  if (at + 4 > data.size()) throw std::runtime_error("truncated font file");
  return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 | std::uint32_t(data[at + 2]) << 8 |
         data[at + 3];
}
std::uint16_t read16(const Bytes& data, std::size_t at) {
  if (at + 2 > data.size()) throw std::runtime_error("truncated font file");
  return static_cast<std::uint16_t>(data[at] << 8 | data[at + 1]);
}
void put32(Bytes& data, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) data[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}
void put16(Bytes& data, std::size_t at, std::uint16_t value) {
  data[at] = static_cast<std::uint8_t>(value >> 8);
  data[at + 1] = static_cast<std::uint8_t>(value);
}

// The sum of big-endian words; every table starts 4-byte aligned and is padded with zeros.
std::uint32_t checksum(const Bytes& data, std::size_t at, std::size_t length) {
  std::uint32_t sum = 0;
  for (std::size_t i = at; i < at + length; i += 4) sum += read32(data, i);
  return sum;
}

Bytes extractFace(const Bytes& collection, std::uint32_t index) {
  if (read32(collection, 0) != 0x74746366)  // "ttcf"
    throw std::runtime_error("not a font collection");
  const std::uint32_t faces = read32(collection, 8);
  if (index >= faces) throw std::runtime_error("the collection has " + std::to_string(faces) + " faces");
  const std::size_t directory = read32(collection, 12 + 4 * index);
  const std::uint16_t tables = read16(collection, directory + 4);

  const std::size_t headerSize = 12 + 16 * std::size_t(tables);
  Bytes face(headerSize, 0);
  put32(face, 0, read32(collection, directory));  // sfnt version
  put16(face, 4, tables);
  std::uint16_t entrySelector = 0;
  while ((2u << entrySelector) <= tables) ++entrySelector;
  const std::uint16_t searchRange = static_cast<std::uint16_t>(16u << entrySelector);
  put16(face, 6, searchRange);
  put16(face, 8, entrySelector);
  put16(face, 10, static_cast<std::uint16_t>(tables * 16 - searchRange));

  std::size_t head = 0;
  for (std::uint16_t t = 0; t < tables; ++t) {
    const std::size_t record = directory + 12 + 16 * std::size_t(t);
    const std::uint32_t tag = read32(collection, record);
    const std::uint32_t offset = read32(collection, record + 8), length = read32(collection, record + 12);
    if (std::size_t(offset) + length > collection.size()) throw std::runtime_error("a table lies past the end");
    const std::size_t at = face.size();
    face.insert(face.end(), collection.begin() + offset, collection.begin() + offset + length);
    face.resize((face.size() + 3) / 4 * 4, 0);
    const std::size_t out = 12 + 16 * std::size_t(t);
    put32(face, out, tag);
    put32(face, out + 8, static_cast<std::uint32_t>(at));
    put32(face, out + 12, length);
    if (tag == 0x68656164) {  // "head": its checksum is taken with the adjustment zeroed
      head = at;
      put32(face, head + 8, 0);
    }
    put32(face, out + 4, checksum(face, at, length));
  }
  if (head) put32(face, head + 8, 0xB1B0AFBA - checksum(face, 0, face.size()));
  return face;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: font_face COLLECTION INDEX OUTPUT\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error("cannot read it");
    const Bytes collection{std::istreambuf_iterator<char>(in), {}};
    const Bytes face = extractFace(collection, static_cast<std::uint32_t>(std::stoul(argv[2])));
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(face.data()), static_cast<std::streamsize>(face.size()));
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "font_face: %s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
