// A stage and a physics world wired into the shared loader settings for node tests.
#pragma once
#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "loader/nodes/rv_document_loader.h"
#include "platform/group.h"
#include "platform/console.h"
#include "platform/physics.h"
#include "settings_scope.h"

class NodeScene {
 public:
  NodeScene() {
    settings_.engine().stage = &stage;
    settings_.engine().physics = &world;
    RVDocumentLoader::sharedInstance().clearInfo();
  }
  ~NodeScene() {
    stage.removeAll();
    RVDocumentLoader::sharedInstance().clearInfo();
  }

  platform::ConsoleCapture quiet_;  // the fixtures leave keys out on purpose
  SettingsScope settings_;
  platform::PhysicsWorld world;
  platform::Group stage;
};
