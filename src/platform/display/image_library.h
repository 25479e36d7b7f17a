// image_library: PNG files loaded once per path, with scale variants chosen by suffix.
// An image file "a.png" may have variants such as "a@2x.png"; the variant used is the one of
// the largest threshold that the device scale (device pixels per content point) reaches and
// that exists. A variant's pixels map to points by its factor ("@2x" draws 2 pixels a point).
// Relative paths resolve against the resource folder. A file that cannot be read gives one
// console line and a null picture, also on later requests (without a second line).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/render_texture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform {

struct ImageSuffix {
  std::string suffix;    // inserted before the extension
  double threshold = 1;  // device scale from which it is used
  double pixelsPerPoint = 1;
};

// The game's variants: "@2x" and "-hd" from 1.5, "@3x" from 2.2, "-ipadhd" and "@4x" from 2.7.
const std::vector<ImageSuffix>& defaultImageSuffixes();

// Pixels of one image file, kept in memory so textures can be made for any renderer.
class Picture {
 public:
  Picture(SDL_Surface* surface, double pixelsPerPoint, std::string file);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  double pixelsPerPoint() const { return pixelsPerPoint_; }
  double pointWidth() const { return pixelWidth_ / pixelsPerPoint_; }
  double pointHeight() const { return pixelHeight_ / pixelsPerPoint_; }
  const std::string& file() const { return file_; }
  SDL_Surface* surface() const { return surface_; }
  SDL_Texture* texture(SDL_Renderer* renderer, RendererSerial serial);

 private:
  SDL_Surface* surface_;
  int pixelWidth_, pixelHeight_;
  double pixelsPerPoint_;
  std::string file_;
  RendererTexture texture_;
};

struct ChosenVariant {
  std::string file;
  double pixelsPerPoint = 1;
};

// The variant of `file` for `deviceScale`; `exists` tells which files are there.
ChosenVariant chooseImageVariant(const std::string& file, double deviceScale, const std::vector<ImageSuffix>& suffixes,
                                 const std::function<bool(const std::string&)>& exists);

class ImageLibrary {
 public:
  void setResourceFolder(std::filesystem::path folder);
  const std::filesystem::path& resourceFolder() const { return folder_; }
  void setDeviceScale(double scale) { deviceScale_ = scale; }
  double deviceScale() const { return deviceScale_; }
  void setSuffixes(std::vector<ImageSuffix> suffixes) { suffixes_ = std::move(suffixes); }

  std::shared_ptr<Picture> load(std::string_view path);
  // Path as given when absolute, else inside the resource folder.
  std::string resolve(std::string_view path) const;
  // Forgets every cached picture (objects keep the ones they hold).
  void clear() { cache_.clear(); }

 private:
  std::filesystem::path folder_;
  double deviceScale_ = 1;
  std::vector<ImageSuffix> suffixes_ = defaultImageSuffixes();
  std::unordered_map<std::string, std::shared_ptr<Picture>> cache_;
};

// The library every image of the process loads through.
ImageLibrary& images();

}  // namespace platform
