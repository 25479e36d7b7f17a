// The string tables: any bytes as a language table and as the language index, every entry
// looked up through a localizer that reads them.
#include "app/localization.h"
#include "fuzz_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ConsoleCapture quiet;
  const std::filesystem::path table = fuzz::writeScratch("language_en.xml", fuzz::bytes(data, size));
  if (const auto read = readStringTable(table))
    for (const auto& [key, text] : *read) (void)text.size();
  fuzz::writeScratch("languages.xml", fuzz::bytes(data, size));
  Localizer localizer;
  localizer.initiate(fuzz::scratch());
  localizer.getString("play");
  localizer.getString("world01", "language_en");
  return 0;
}
