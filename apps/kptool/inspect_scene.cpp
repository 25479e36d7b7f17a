#include "inspect_scene.h"

#include <SDL.h>

#include <charconv>
#include <filesystem>
#include <iostream>

#include "loader/kp_settings.h"
#include "platform/physics.h"

InspectScene::~InspectScene() {
  // The document goes before the engine its nodes listen to.
  loader.reset();
  if (host) KPSettings::sharedInstance().setEngine(nullptr);
}

bool takeFramesOption(std::vector<std::string>& words, int& frames) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] != "--frames") continue;
    if (i + 1 >= words.size()) return false;
    const std::string& count = words[i + 1];
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), frames);
    if (error != std::errc() || end != count.data() + count.size() || frames < 0) return false;
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(i), words.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    return true;
  }
  return true;
}

std::optional<InspectScene> loadInspectScene(const KptoolContext& context, const std::string& file, int frames) {
  platform::HostOptions options;
  options.window = false;
  options.clock = platform::ClockMode::virtualTime;
  // Absolute, so that the paths the loader finds mean the same to the image library.
  std::error_code error;
  const std::filesystem::path resources = std::filesystem::absolute(context.resources, error);
  options.resourceFolder = resources;
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // a document tool plays nothing
  InspectScene scene;
  scene.host = std::make_unique<platform::Host>(options);
  KPSettings::sharedInstance().setEngine(&scene.host->engine());
  platform::PhysicsWorld& world = *scene.host->engine().physics;
  world.setGravity({0, 0});

  // A name the resource folder holds is loaded from there; any other path from its own folder.
  namespace fs = std::filesystem;
  const std::optional<std::string> levels = KPSettings::sharedInstance().levelsSubfolder();
  const bool inResources = fs::is_regular_file(resources / file, error) ||
                           (levels && fs::is_regular_file(resources / *levels / file, error));
  if (inResources || !fs::is_regular_file(file, error)) {
    scene.loader = KappelLoader::initWithContentOfFile(file, resources);
  } else {
    const fs::path path = fs::absolute(file, error);
    scene.loader = KappelLoader::initWithContentOfFile(path.filename().string(), path.parent_path());
  }
  if (!scene.loader->isLoaded()) return std::nullopt;
  scene.loader->instantiateSprites();
  world.start();
  for (int i = 0; i < frames; ++i) scene.host->runtime().stepLogic();
  return scene;
}
