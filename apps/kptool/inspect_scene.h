// inspect_scene: a document loaded through the real loader on a headless engine, for the
// inspect and render commands. The world starts with no gravity, so it runs with exactly the
// document's; paths started at launch, animations and parallaxes run as in the game.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kptool_command.h"
#include "loader/kappel_loader.h"
#include "loader/kp_engine_scope.h"
#include "platform/host/host.h"
#include "platform/runtime/console.h"

struct InspectScene {
  // Console lines go to standard error for as long as the scene lives (first in, last out).
  std::unique_ptr<platform::ConsoleSinkScope> consoleToStandardError;
  std::unique_ptr<platform::Host> host;
  std::unique_ptr<KPEngineScope> loaderEngine;
  std::unique_ptr<KappelLoader> loader;  // last, so that it goes before the engine its nodes use
};

// Loads and instantiates FILE (a name inside the resource folder or its levels folder, or a
// path of its own) and runs `frames` frames. Nothing, with a line on standard error, when the
// document could not be loaded.
std::optional<InspectScene> loadInspectScene(const KptoolContext& context, const std::string& file, int frames);

// Where the main layer's origin goes on screen; documents drawn around their own origin (the
// menu wheel turns about its hub far below the screen) are only seen when placed.
struct LayerPlace {
  double x = 0, y = 0;
};

// Takes "--at X Y" out of the words; false when X or Y is not a number.
bool takeAtOption(std::vector<std::string>& words, std::optional<LayerPlace>& at);

// Takes "--frames N" out of the words; false (with a usage line) when N is not a count.
bool takeFramesOption(std::vector<std::string>& words, int& frames);
