// kp_engine_scope: the engine loaders and their nodes build with, bound for a scope.
// While a scope lives, documents put their main layers on its stage, their bodies in its
// physics world and their frame listeners on its loop, and read from its resource folder.
// Without one a document is read and built off-stage, without gravity or bodies, and its
// nodes stay still. Scopes nest (the newest rules); when the last one ends, the loader
// forgets the main layers and the documents and image sizes it read, so the next game starts
// fresh. End the scope after the loaders it served are gone.
#pragma once

namespace platform {
struct Engine;
}

class KPEngineScope {
 public:
  explicit KPEngineScope(platform::Engine& engine);
  ~KPEngineScope();
  KPEngineScope(const KPEngineScope&) = delete;
  KPEngineScope& operator=(const KPEngineScope&) = delete;

  platform::Engine& engine() const { return engine_; }

 private:
  static void bindNewest();
  platform::Engine& engine_;
};
