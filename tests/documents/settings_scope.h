// Points the shared loader settings at the fixture folders for one test and resets them after.
#pragma once
#include <filesystem>
#include <optional>

#include "fixture_path.h"
#include "loader/kp_engine_scope.h"
#include "loader/kp_settings.h"
#include "platform/host/engine.h"
#include "platform/files/files.h"

// Gives a test its own engine and known loader settings for as long as the object lives. The
// constructor hands the files to the engine, clears the shared settings and only then opens the
// loader's engine scope; the destructor clears the settings again and closes that scope while the
// engine still exists. Code that uses the loader must run within this lifetime.
class SettingsScope {
 public:
  SettingsScope()
      : files_(fixturePath("app_resources"), std::filesystem::path(testing::TempDir()) / "documents_suite") {
    engine_.files = &files_;
    reset();
    loaderEngine_.emplace(engine_);
    KPSettings::sharedInstance().resourceDir = fixturePath("resources");
  }
  ~SettingsScope() {
    reset();
    loaderEngine_.reset();
  }
  SettingsScope(const SettingsScope&) = delete;
  SettingsScope& operator=(const SettingsScope&) = delete;

  platform::Engine& engine() { return engine_; }

 private:
  static void reset() {
    KPSettings& settings = KPSettings::sharedInstance();
    settings.allKPMainLayers.clear();
    settings.batchNodesSizes.clear();
    settings.appSettings = gameKappelSettings();
  }

  platform::Files files_;
  platform::Engine engine_;
  // Optional so that it can be opened in the constructor body, after engine_.files is set, and
  // closed before engine_ is destroyed.
  std::optional<KPEngineScope> loaderEngine_;
};
