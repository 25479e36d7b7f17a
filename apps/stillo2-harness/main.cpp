// stillo2-harness: the game on a virtual clock, driven by a script, with screenshots and
// state dumps, or by the monkey (--monkey MINUTES: random play for that long). Exit status 0
// when the script reached "quit" or the monkey's time is up, 1 when a script's frames ran out
// first, 2 for a bad command line or script.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include <unistd.h>

#include "app/game_context.h"
#include "app/start_game.h"
#include "game/level_files.h"
#include "harness_script.h"
#include "menus/screen_table.h"
#include "monkey.h"
#include "platform/host/host.h"
#include "platform/runtime/console.h"
#include "state_dump.h"

namespace {

struct Arguments {
  std::string script, resources, documents;
  std::uint64_t maxFrames = 36000;  // ten minutes of play
  std::uint64_t seed = platform::Random::kDefaultSeed;
  bool window = false;
  bool physicsDebug = false;
  std::uint64_t monkeyMinutes = 0;  // 0: play the script
};

const char* const kUsage =
    "usage: stillo2-harness (--script FILE | --monkey MINUTES) [--resources DIR] [--documents DIR] [--max-frames N] "
    "[--seed N] [--window] [--physics-debug]";

bool parseNumber(const char* text, std::uint64_t& out) {
  const std::string s(text);
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size();
}

std::optional<Arguments> parseArguments(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    const bool hasValue = i + 1 < argc;
    if (flag == "--window") {
      a.window = true;
    } else if (flag == "--physics-debug") {
      a.physicsDebug = true;
    } else if (flag == "--script" && hasValue) {
      a.script = argv[++i];
    } else if (flag == "--resources" && hasValue) {
      a.resources = argv[++i];
    } else if (flag == "--documents" && hasValue) {
      a.documents = argv[++i];
    } else if (flag == "--max-frames" && hasValue) {
      if (!parseNumber(argv[++i], a.maxFrames)) return std::nullopt;
    } else if (flag == "--monkey" && hasValue) {
      if (!parseNumber(argv[++i], a.monkeyMinutes) || a.monkeyMinutes == 0) return std::nullopt;
      a.maxFrames = a.monkeyMinutes * 3600;
    } else if (flag == "--seed" && hasValue) {
      if (!parseNumber(argv[++i], a.seed)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (a.script.empty() == (a.monkeyMinutes == 0)) return std::nullopt;
  return a;
}

// Without --documents a run gets a fresh, empty documents folder of its own, so it never
// reads or writes the player's settings and every run starts from the same state.
struct ScratchDocuments {
  std::filesystem::path folder;
  ScratchDocuments() {
    std::error_code error;
    const auto base = std::filesystem::temp_directory_path(error);
    for (int attempt = 0; attempt < 1000 && folder.empty(); ++attempt) {
      auto candidate = base / ("stillo2-harness-" + std::to_string(::getpid()) + "-" + std::to_string(attempt));
      if (std::filesystem::create_directory(candidate, error)) folder = candidate;
    }
  }
  ~ScratchDocuments() {
    std::error_code error;
    if (!folder.empty()) std::filesystem::remove_all(folder, error);
  }
};

bool writeState(const GameContext& game, const std::string& file) {
  std::ofstream out(file, std::ios::binary);
  out << dumpGameState(game).dump(2) << '\n';
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Arguments> args = parseArguments(argc, argv);
  if (!args) {
    std::cerr << kUsage << '\n';
    return 2;
  }
  std::ifstream scriptFile(args->script);
  if (!args->monkeyMinutes && !scriptFile) {
    std::cerr << "stillo2-harness: cannot read " << args->script << '\n';
    return 2;
  }
  const harness::Script script = harness::parseScript(scriptFile);
  std::optional<harness::Monkey> monkey;
  if (args->monkeyMinutes) monkey.emplace(args->seed);
  if (!script.error.empty()) {
    std::cerr << "stillo2-harness: " << args->script << ": " << script.error << '\n';
    return 2;
  }

  std::optional<ScratchDocuments> scratch;
  if (args->documents.empty()) scratch.emplace();
  platform::HostOptions options;
  options.window = args->window;
  options.clock = platform::ClockMode::virtualTime;
  options.seed = args->seed;
  options.resourceFolder =
      args->resources.empty() ? platform::Files::standardResourceFolder() : std::filesystem::path(args->resources);
  options.documentsFolder = scratch ? scratch->folder : std::filesystem::path(args->documents);
  platform::Host host(options);
  if (!host.ok()) return 1;
  host.setPhysicsDebug(args->physicsDebug);

  GameContext game;
  installScreenCalls(game);
  startGame(game, host.engine());
  struct StopGameAtExit {
    GameContext& game;
    ~StopGameAtExit() { stopGame(game); }
  } stopAtExit{game};
  host.input().system(platform::SystemEventType::applicationStart);

  platform::Input& input = host.input();
  std::vector<harness::Action> due;
  for (std::uint64_t frame = 0; frame < args->maxFrames; ++frame) {
    if (args->window && !host.pollEvents()) return 1;
    const double now = host.runtime().now();
    if (monkey)
      monkey->actionsAt(frame, due);
    else
      harness::actionsAt(script, frame, due);
    // Input first, in script order; the frame runs; then what looks at its result.
    for (const harness::Action& a : due) {
      switch (a.kind) {
        case harness::ActionKind::touch:
          input.touch(a.phase, a.x, a.y, a.touchId, now);
          break;
        case harness::ActionKind::key:
          input.key(a.text, a.keyDown ? platform::KeyPhase::down : platform::KeyPhase::up);
          break;
        case harness::ActionKind::suspend:
          input.system(platform::SystemEventType::applicationSuspend);
          break;
        case harness::ActionKind::resume:
          input.system(platform::SystemEventType::applicationResume);
          break;
        case harness::ActionKind::start:
          startPrison(game, a.world, a.level);
          break;
        case harness::ActionKind::debugPhysics:
          host.setPhysicsDebug(a.on);
          break;
        default:
          break;
      }
    }
    host.runtime().runFrame();
    for (const harness::Action& a : due) {
      if (a.kind == harness::ActionKind::screenshot && !host.saveScreenshot(a.text)) return 1;
      if (a.kind == harness::ActionKind::state && !writeState(game, a.text)) {
        std::cerr << "stillo2-harness: cannot write " << a.text << '\n';
        return 1;
      }
      if (a.kind == harness::ActionKind::quit) return 0;
    }
    if (host.runtime().exitRequested()) return 0;  // the game ended itself (back key on the main menu)
  }
  return monkey ? 0 : 1;  // the monkey played its time through
}
