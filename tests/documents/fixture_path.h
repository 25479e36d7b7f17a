// Where the documents suite keeps its small fixture files.
#pragma once
#include <fstream>
#include <memory>
#include <string>

#include "loader/kp_dictionary.h"

inline std::string fixturesDir() { return std::string(STILLO_TEST_DIR) + "/documents/fixtures"; }
inline std::string fixturePath(const std::string& name) { return fixturesDir() + "/" + name; }

// Binary mode keeps the line ends as they are in the file. The stream closes on return, so the
// tree must not read from it later.
inline std::unique_ptr<KPDictionary> readFixture(const std::string& name) {
  std::ifstream in(fixturePath(name), std::ios::binary);
  return KPDictionary::initWithContentOfFile(&in);
}
