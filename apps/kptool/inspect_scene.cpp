/*
 * Prepares a document for kptool's inspect and render commands. The two option takers cut their
 * words out of the list, so the caller is left with its plain arguments to count. The loader
 * function builds a windowless host on virtual time, picks the folder to read from, loads and
 * instantiates the document, then starts the physics world and steps the wanted frames.
 */
#include "inspect_scene.h"

#include <SDL.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "loader/kp_settings.h"
#include "platform/physics/physics.h"

namespace {
// The whole word must be a finite number: "12px" stops early and is refused, and "inf" or "nan",
// which from_chars accepts, fails the last test.
bool readNumber(const std::string& text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}
}  // namespace

bool takeAtOption(std::vector<std::string>& words, std::optional<LayerPlace>& at) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] != "--at") continue;
    double x = 0, y = 0;
    // With only "--at 5" left, i + 2 reaches the size and the words stay untouched.
    if (i + 2 >= words.size() || !readNumber(words[i + 1], x) || !readNumber(words[i + 2], y)) return false;
    at = LayerPlace{x, y};
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(i), words.begin() + static_cast<std::ptrdiff_t>(i) + 3);
    return true;
  }
  return true;
}

bool takeFramesOption(std::vector<std::string>& words, int& frames) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] != "--frames") continue;
    if (i + 1 >= words.size()) return false;
    const std::string& count = words[i + 1];
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), frames);
    // On failure frames may already hold the bad value, such as -3, so callers must not use it.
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
  const std::filesystem::path& resources = context.resources;  // absolute since kptool's start
  options.resourceFolder = resources;
  // SDL reads this hint when its audio starts, so it is set before the Host is made.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");  // a document tool plays nothing
  InspectScene scene;
  scene.consoleToStandardError =
      std::make_unique<platform::ConsoleSinkScope>([](std::string_view line) { std::cerr << line << '\n'; });
  scene.host = std::make_unique<platform::Host>(options);
  scene.loaderEngine = std::make_unique<KPEngineScope>(scene.host->engine());
  platform::PhysicsWorld& world = *scene.host->engine().physics;
  world.setGravity({0, 0});

  // A name the resource folder holds is loaded from there; any other path from its own folder.
  namespace fs = std::filesystem;
  std::error_code error;
  const std::optional<std::string> levels = KPSettings::sharedInstance().levelsSubfolder();
  const bool inResources = fs::is_regular_file(resources / file, error) ||
                           (levels && fs::is_regular_file(resources / *levels / file, error));
  // A name found nowhere also goes this way, and the isLoaded check below reports it.
  if (inResources || !fs::is_regular_file(file, error)) {
    scene.loader = KappelLoader::initWithContentOfFile(file, resources);
  } else {
    // Made absolute so that a bare "a.pkps" still has a parent folder to hand to the loader.
    const fs::path path = fs::absolute(file, error);
    scene.loader = KappelLoader::initWithContentOfFile(path.filename().string(), path.parent_path());
  }
  if (!scene.loader->isLoaded()) {
    std::cerr << "kptool: " << file << " could not be loaded\n";
    return std::nullopt;
  }
  scene.loader->instantiateSprites();
  world.start();
  for (int i = 0; i < frames; ++i) scene.host->runtime().stepLogic();
  return scene;
}
