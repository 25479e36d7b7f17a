/*
 * Keeps the shared state that image lookup, layer registration and platform access depend on. File
 * lookups go through findResource, which tries resourceDir before the application's folder, and
 * measured image sizes are kept in a map. Binding an engine resets resourceDir, so a loader's own
 * folder has to be set after that.
 */
#include "loader/kp_settings.h"

#include <SDL_image.h>

#include <algorithm>
#include <system_error>

#include "platform/files/files.h"
#include "platform/host/engine.h"
#include "platform/runtime/console.h"

KPSettings& KPSettings::sharedInstance() {
  static KPSettings settings;
  return settings;
}

// engine_ is still null here, so this starts with the platform's standard resource folder.
KPSettings::KPSettings() { resourceDir = applicationResourceDir(); }

void KPSettings::addKPMainLayer(const KPLayer& layer) { allKPMainLayers.emplace_back(&layer); }

void KPSettings::removeKPMainLayer(LayerHandle layer) {
  // std::remove only moves the kept handles forward; erase then drops the tail, so a handle
  // registered twice goes in one call.
  allKPMainLayers.erase(std::remove(allKPMainLayers.begin(), allKPMainLayers.end(), layer), allKPMainLayers.end());
}

std::vector<KPLayer*> KPSettings::liveMainLayers() const {
  std::vector<KPLayer*> live;
  for (LayerHandle layer : allKPMainLayers)
    if (KPLayer* alive = layer.get()) live.push_back(alive);
  return live;
}

KPSize KPSettings::sizeForImageFile(const std::string& fileName) {
  if (const auto known = batchNodesSizes.find(fileName); known != batchNodesSizes.end()) return known->second;
  KPSize size;
  const auto path = findResource(fileName);
  SDL_Surface* image = path ? IMG_Load(path->string().c_str()) : nullptr;
  if (image) {
    size = {static_cast<double>(image->w), static_cast<double>(image->h)};
    SDL_FreeSurface(image);
  } else {
    platform::console("Could not read the size of image file " + fileName);
  }
  // A failed measurement is stored too, so asking again for that name returns (0, 0) with no
  // second read or message.
  batchNodesSizes.emplace(fileName, size);
  return size;
}

std::string KPSettings::imageFileWithFolder(std::string_view fileName) const {
  if (appSettings && appSettings->imagesSubfolder) return *appSettings->imagesSubfolder + "/" + std::string(fileName);
  return std::string(fileName);
}

std::optional<std::string> KPSettings::levelsSubfolder() const {
  return appSettings ? appSettings->levelsSubfolder : std::nullopt;
}

void KPSettings::bindEngine(platform::Engine* engine) {
  engine_ = engine;
  resourceDir = applicationResourceDir();
}

std::filesystem::path KPSettings::applicationResourceDir() const {
  if (engine_ && engine_->files) return engine_->files->resourceFolder();
  return platform::Files::standardResourceFolder();
}

platform::PhysicsWorld* KPSettings::physics() const { return engine_ ? engine_->physics : nullptr; }

platform::Group* KPSettings::stage() const { return engine_ ? engine_->stage : nullptr; }

std::optional<std::filesystem::path> KPSettings::findResource(const std::string& relative) const {
  std::error_code error;
  for (const auto& folder : {resourceDir, applicationResourceDir()}) {
    const auto path = folder / relative;
    // The error_code overload returns false instead of throwing, so a missing folder just leads on
    // to the next candidate.
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return std::nullopt;
}
