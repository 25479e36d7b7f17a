// What the fuzz targets share: a scratch folder of their own for the files an input becomes,
// and a headless engine wired into the loader's shared settings the way the game wires it.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "loader/kappel_settings.h"
#include "loader/kp_engine_scope.h"
#include "loader/kp_settings.h"
#include "loader/nodes/rv_document_loader.h"
#include "platform/display/display.h"
#include "platform/display/group.h"
#include "platform/files/files.h"
#include "platform/host/engine.h"
#include "platform/physics/physics.h"
#include "platform/runtime/console.h"
#include "platform/runtime/runtime.h"

namespace fuzz {

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A folder per process (libFuzzer may run several side by side), made once.
inline const std::filesystem::path& scratch() {
  static const std::filesystem::path folder = [] {
    auto made = std::filesystem::temp_directory_path() / ("stillo-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made / "images");
    std::filesystem::create_directories(made / "levels");
    return made;
  }();
  return folder;
}

inline std::filesystem::path writeScratch(const std::string& relative, std::string_view contents) {
  const std::filesystem::path path = scratch() / relative;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(contents.data(), std::streamsize(contents.size()));
  return path;
}

// The engine of one input: physics stepping on the runtime's frames, the loader's settings
// searching the scratch folder first and the shipped resources second; everything is reset
// when it goes.
class Scene {
 public:
  Scene() : files_(STILLO_ASSETS_DIR, scratch() / "documents") {
    engine_.runtime = &runtime;
    engine_.files = &files_;
    engine_.stage = &stage;
    engine_.physics = &world;
    world.setPoseSink([](platform::ObjectHandle object, const platform::BodyPose& pose) {
      if (platform::DisplayObject* o = platform::resolve(object))
        o->setPoseFromBody(pose.position.x, pose.position.y, pose.rotation);
    });
    step_ = runtime.physicsStep.connect([this](const platform::FrameEvent&) {
      world.step();
      return false;
    });
    KPSettings& settings = KPSettings::sharedInstance();
    settings.allKPMainLayers.clear();
    settings.batchNodesSizes.clear();
    settings.appSettings = gameKappelSettings();
    loaderEngine_.emplace(engine_);
    settings.resourceDir = scratch();
    RVDocumentLoader::sharedInstance().clearInfo();
    world.setGravity({0, 10});
    world.start();
  }
  ~Scene() {
    stage.removeAll();
    KPSettings::sharedInstance().allKPMainLayers.clear();
    loaderEngine_.reset();
    RVDocumentLoader::sharedInstance().clearInfo();
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  void runFrames(int count) {
    for (int i = 0; i < count; ++i) runtime.stepLogic();
  }

  platform::ConsoleCapture quiet;  // the console lines of bad input are expected, not shown
  platform::Runtime runtime;
  platform::PhysicsWorld world;
  platform::Group stage;

 private:
  platform::Files files_;
  platform::Engine engine_;
  platform::Connection step_;
  std::optional<KPEngineScope> loaderEngine_;
};

}  // namespace fuzz
