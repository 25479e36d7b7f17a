// text_fonts: fonts by name from the resource folder's "fonts" folder.
// A name resolves to fonts/NAME.ttf or fonts/NAME.otf. A name without a file falls back to
// the default face (fonts/default.ttf, else the system's sans face), with one console line
// per name; without any face texts draw nothing.
#pragma once
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace platform {

class FontLibrary {
 public:
  ~FontLibrary();
  void setResourceFolder(std::filesystem::path folder);
  // Open font of that name at a pixel size; null only when not even the default face exists.
  TTF_Font* font(const std::string& name, int pixelSize);
  // The file a name resolves to ("" when it falls back).
  std::string fileFor(const std::string& name) const;

 private:
  std::string defaultFile() const;
  void closeAll();

  std::filesystem::path folder_;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;
  std::map<std::string, std::string> files_;  // name -> file actually used
  bool reportedNoFace_ = false;
};

FontLibrary& fonts();

}  // namespace platform
