/*
 * Finds, opens and caches SDL_ttf fonts. font() resolves a name to a file once, falling back to a
 * default face, then opens that file once per pixel size; both results stay cached until
 * setResourceFolder() empties them.
 */
#include "platform/text/text_fonts.h"

#include <system_error>

#include "platform/runtime/console.h"

namespace platform {
namespace {

bool isFile(const std::filesystem::path& p) {
  std::error_code error;
  // The overload with an error_code answers false on failure instead of throwing.
  return std::filesystem::is_regular_file(p, error);
}

// The faces used when a name has no file: the shipped ones, then the free sans faces of the
// system's font packages (for tools and tests that run without a resource folder).
const char* const kDefaultFaces[] = {"fonts/default.ttf", "fonts/default.otf", "fonts/Arial.ttf"};
const char* const kSystemFaces[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"};

}  // namespace

FontLibrary::~FontLibrary() { closeAll(); }

void FontLibrary::closeAll() {
  // Once SDL_ttf has shut down the fonts must not be closed any more, so the pointers are just
  // dropped. This can happen at exit, when the static library is destroyed.
  if (TTF_WasInit())
    for (auto& [key, font] : open_) TTF_CloseFont(font);
  open_.clear();
}

// Closes the open fonts, so a TTF_Font pointer fetched earlier is invalid after this call.
void FontLibrary::setResourceFolder(std::filesystem::path folder) {
  closeAll();
  files_.clear();
  reportedNoFace_ = false;
  folder_ = std::move(folder);
}

std::string FontLibrary::fileFor(const std::string& name) const {
  for (const char* extension : {".ttf", ".otf"}) {
    const std::filesystem::path p = folder_ / "fonts" / (name + extension);
    if (isFile(p)) return p.string();
  }
  return "";
}

std::string FontLibrary::defaultFile() const {
  for (const char* face : kDefaultFaces)
    if (isFile(folder_ / face)) return (folder_ / face).string();
  for (const char* face : kSystemFaces)
    if (isFile(face)) return face;
  return "";
}

TTF_Font* FontLibrary::font(const std::string& name, int pixelSize) {
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  const auto key = std::make_pair(name, pixelSize);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  auto file = files_.find(name);
  if (file == files_.end()) {
    std::string path = fileFor(name);
    if (path.empty()) {
      path = defaultFile();
      console("Font " + name + " not found, using the default face");
    }
    // An empty path is stored as well, so a name without a face is not searched for again.
    file = files_.emplace(name, path).first;
  }
  if (file->second.empty()) {
    if (!reportedNoFace_) console("No default font face in " + (folder_ / "fonts").string());
    reportedNoFace_ = true;
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(file->second.c_str(), pixelSize);
  // A failed open is not stored, so the next call tries again.
  if (font) open_.emplace(key, font);
  return font;
}

FontLibrary& fonts() {
  static FontLibrary library;
  return library;
}

}  // namespace platform
