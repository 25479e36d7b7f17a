// A headless engine over a resource folder (the built one unless given), wired into the shared
// loader settings the way the game wires it, for loading documents the content tools wrote.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "loader/kappel_settings.h"
#include "loader/kp_engine_scope.h"
#include "loader/kp_settings.h"
#include "loader/nodes/rv_document_loader.h"
#include "platform/display/display.h"
#include "platform/host/engine.h"
#include "platform/files/files.h"
#include "platform/display/group.h"
#include "platform/physics/physics.h"
#include "platform/runtime/runtime.h"

inline const std::filesystem::path shippedAssets = STILLO_ASSETS_DIR;

// Sets up the loader's shared settings for its lifetime, so keep just one alive at a time. The
// members that the engine points to are declared before it and so outlive it.
class ContentScene {
 public:
  explicit ContentScene(const std::filesystem::path& resources = shippedAssets)
      : files_(resources, std::filesystem::path(testing::TempDir()) / "content_suite") {
    engine_.runtime = &runtime;
    engine_.files = &files_;
    engine_.stage = &stage;
    engine_.physics = &world;
    // The sink gets a handle, not a pointer, so a body whose display object is gone is skipped.
    world.setPoseSink([](platform::ObjectHandle object, const platform::BodyPose& pose) {
      if (platform::DisplayObject* o = platform::resolve(object)) o->setPoseFromBody(pose.position.x, pose.position.y, pose.rotation);
    });
    runtime.physicsStep.add([this](const platform::FrameEvent&) {
      world.step();
      return false;
    });
    // The settings are one shared instance, so what an earlier scene left there is cleared first.
    KPSettings& settings = KPSettings::sharedInstance();
    settings.allKPMainLayers.clear();
    settings.batchNodesSizes.clear();
    settings.appSettings = gameKappelSettings();
    // Built here and not in the initialiser list, because the engine's pointers have to be filled
    // in first.
    loaderEngine_.emplace(engine_);
    settings.resourceDir = resources;
    RVDocumentLoader::sharedInstance().clearInfo();
  }
  ~ContentScene() {
    // The stage is emptied while the loader's engine scope still stands; the scope ends after
    // that.
    stage.removeAll();
    KPSettings::sharedInstance().allKPMainLayers.clear();
    loaderEngine_.reset();
    RVDocumentLoader::sharedInstance().clearInfo();
  }
  // The engine and the physics callback hold addresses of this object's members, which a copy
  // would still aim at the first scene.
  ContentScene(const ContentScene&) = delete;
  ContentScene& operator=(const ContentScene&) = delete;

  void runFrames(int count) {
    for (int i = 0; i < count; ++i) runtime.stepLogic();
  }

  platform::Runtime runtime;
  platform::PhysicsWorld world;
  platform::Group stage;

 private:
  platform::Files files_;
  platform::Engine engine_;
  std::optional<KPEngineScope> loaderEngine_;
};
