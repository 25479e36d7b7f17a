/*
 * Turns a path into pixels in memory and, on demand, into a texture. ImageLibrary::load resolves
 * the path, has chooseImageVariant pick a file for the device scale, converts it and caches the
 * outcome. Cached pictures are not chosen again when the scale or suffixes change, so set those
 * before loading or call clear afterwards; setResourceFolder empties the cache itself.
 */
#include "platform/display/image_library.h"

#include <SDL_image.h>

#include <system_error>

#include "platform/runtime/console.h"

namespace platform {

const std::vector<ImageSuffix>& defaultImageSuffixes() {
  static const std::vector<ImageSuffix> suffixes = {
      {"@2x", 1.5, 2}, {"-hd", 1.5, 2}, {"@3x", 2.2, 3}, {"-ipadhd", 2.7, 4}, {"@4x", 2.7, 4}};
  return suffixes;
}

// Takes over the surface, which the destructor frees. It must not be null, as its size is read
// here.
Picture::Picture(SDL_Surface* surface, double pixelsPerPoint, std::string file)
    : surface_(surface),
      pixelWidth_(surface->w),
      pixelHeight_(surface->h),
      pixelsPerPoint_(pixelsPerPoint),
      file_(std::move(file)) {}

Picture::~Picture() {
  texture_.reset();
  SDL_FreeSurface(surface_);
}

// Reuses the texture kept for this serial, else makes one from the surface, which is why the
// pixels stay in memory.
SDL_Texture* Picture::texture(SDL_Renderer* renderer, RendererSerial serial) {
  if (SDL_Texture* t = texture_.get(serial)) return t;
  SDL_Texture* made = SDL_CreateTextureFromSurface(renderer, surface_);
  if (made) SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
  texture_.set(made, serial);
  return made;
}

ChosenVariant chooseImageVariant(const std::string& file, double deviceScale, const std::vector<ImageSuffix>& suffixes,
                                 const std::function<bool(const std::string&)>& exists) {
  const std::size_t slash = file.find_last_of('/');
  std::size_t dot = file.find_last_of('.');
  // A dot in a folder name is no extension: "a.b/pic" gets its suffix at the end, as "a.b/pic@2x".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = file.size();
  // The plain file is the fallback and is not checked for existence; a missing one shows up when
  // load tries to read it.
  ChosenVariant best{file, 1};
  double bestThreshold = 0;
  for (const ImageSuffix& s : suffixes) {
    // At scale 2.5 the default entries at 2.7 are out of reach, and "@3x" at 2.2 beats those at
    // 1.5 if its file exists.
    if (deviceScale < s.threshold || s.threshold < bestThreshold) continue;  // later entries win ties
    std::string candidate = file.substr(0, dot) + s.suffix + file.substr(dot);
    if (!exists(candidate)) continue;
    best = {std::move(candidate), s.pixelsPerPoint};
    bestThreshold = s.threshold;
  }
  return best;
}

void ImageLibrary::setResourceFolder(std::filesystem::path folder) {
  folder_ = std::move(folder);
  cache_.clear();
}

std::string ImageLibrary::resolve(std::string_view path) const {
  std::filesystem::path p(path);
  if (p.is_absolute() || folder_.empty()) return p.string();
  return (folder_ / p).string();
}

std::shared_ptr<Picture> ImageLibrary::load(std::string_view path) {
  // The key is the path as requested, so two spellings of one file are loaded separately.
  const std::string key(path);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  const std::string file = resolve(path);
  const ChosenVariant variant = chooseImageVariant(file, deviceScale_, suffixes_, [](const std::string& f) {
    // With an error code the check reports trouble as false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(f, error);
  });
  std::shared_ptr<Picture> picture;
  if (SDL_Surface* loaded = IMG_Load(variant.file.c_str())) {
    // One pixel layout for every picture keeps texture upload and pixel reads uniform.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    // The conversion made a separate surface, so the loaded one is freed whether or not it
    // succeeded.
    SDL_FreeSurface(loaded);
    if (rgba) picture = std::make_shared<Picture>(rgba, variant.pixelsPerPoint, variant.file);
  }
  if (!picture) console("Image file could not be loaded: " + key);
  cache_.emplace(key, picture);
  return picture;
}

ImageLibrary& images() {
  static ImageLibrary library;
  return library;
}

}  // namespace platform
