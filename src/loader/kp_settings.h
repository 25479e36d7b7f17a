// kp_settings: the one settings object all loaders and nodes share.
// It holds the folder images and sprite-sheet documents are read from, the main layers of all
// live loaders (a sprite may follow a path drawn in any loaded document), a cache of image
// sizes, the application's content settings for the loader, and the platform modules the
// loader builds with. No device scaling: document coordinates are content coordinates.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loader/kappel_settings.h"
#include "loader/kp_helpers.h"
#include "loader/kp_layer.h"

namespace platform {
struct Engine;
class Group;
class PhysicsWorld;
}  // namespace platform

class KPSettings {
 public:
  static KPSettings& sharedInstance();

  // The loader's storage folder; each loader construction sets it before reading.
  std::filesystem::path resourceDir;
  // By handle: the game may remove a main layer from the display before its loader goes.
  std::vector<LayerHandle> allKPMainLayers;
  std::map<std::string, KPSize, std::less<>> batchNodesSizes;
  // The application's content settings; nothing when the application has none.
  std::optional<KappelSettings> appSettings = gameKappelSettings();

  void addKPMainLayer(const KPLayer& layer);
  void removeKPMainLayer(LayerHandle layer);
  // The registered main layers that still exist, in registration order.
  std::vector<KPLayer*> liveMainLayers() const;

  // Width and height of an image file, measured once per run at its stored resolution:
  // from resourceDir, else from the application's resource folder. Unreadable: (0, 0).
  KPSize sizeForImageFile(const std::string& fileName);
  // "images/" + name when the content settings name an images folder, else the name.
  std::string imageFileWithFolder(std::string_view fileName) const;
  // The levels folder, when named.
  std::optional<std::string> levelsSubfolder() const;

  // The application's resource folder (the fallback of every read) and the platform modules
  // of the newest KPEngineScope; null without one.
  platform::Engine* engine() const { return engine_; }
  std::filesystem::path applicationResourceDir() const;
  platform::PhysicsWorld* physics() const;
  platform::Group* stage() const;

  // The first of resourceDir / relative and the application folder / relative that exists.
  std::optional<std::filesystem::path> findResource(const std::string& relative) const;

 private:
  friend class KPEngineScope;
  KPSettings();
  // Also points resourceDir at the engine's resource folder.
  void bindEngine(platform::Engine* engine);
  platform::Engine* engine_ = nullptr;
};
