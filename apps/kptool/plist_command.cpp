// kptool plist FILE: the document's property-list tree as JSON on standard output, and the
// reader's console lines on standard error, so that the two can be compared separately.
// A name the resource folder holds ("levels/x.pkps") is read from there, any other path as given.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "kptool_command.h"
#include "loader/kp_dictionary.h"
#include "loader/kp_json.h"
#include "platform/runtime/console.h"

int kptoolPlist(const KptoolContext& context) {
  if (context.arguments.size() != 1) {
    std::cerr << "usage: kptool plist FILE\n";
    return kKptoolUsage;
  }
  const std::string& file = context.arguments[0];
  std::error_code error;
  const std::filesystem::path inResources = context.resources / file;
  std::ifstream in(std::filesystem::is_regular_file(inResources, error) ? inResources : std::filesystem::path(file),
                   std::ios::binary);
  if (!in) {
    std::cerr << "kptool: cannot open " << file << "\n";
    return kKptoolFailed;
  }
  platform::ConsoleSinkScope toStandardError([](std::string_view line) { std::cerr << line << '\n'; });
  const auto root = KPDictionary::initWithContentOfFile(&in);
  std::cout << kp_jsonFromDictionary(*root);
  return kKptoolOk;
}
