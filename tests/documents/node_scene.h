// A stage and a physics world wired into the shared loader settings for node tests, and a
// test fixture that builds sprites from the sprite descriptions document.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "loader/nodes/rv_document_loader.h"
#include "loader/nodes/sprite.h"
#include "platform/display/group.h"
#include "platform/runtime/console.h"
#include "platform/physics/physics.h"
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

class SpriteDescriptions : public testing::Test {
 protected:
  std::unique_ptr<KPSprite> build(const char* name) {
    return KPSprite::spriteWithDictionary(*descriptions_->dictForKey(name));
  }

  NodeScene scene_;
  std::unique_ptr<KPDictionary> descriptions_ = readFixture("sprites.pkps");
};
