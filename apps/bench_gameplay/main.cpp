// bench_gameplay: every shipped prison played headless through the game's own start-up and
// hand-off, with a scripted turning input (the cell turned one way and back by held keys), for
// 3600 frames: frames per second of the game's logic without drawing, then milliseconds a frame
// with drawing at 640 x 960 (the content at two pixels a point). The process keeps to one core.
// The last lines name the slowest prison of each measure. `bench_gameplay [RESOURCES]`.
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/game_context.h"
#include "app/start_game.h"
#include "game/level_files.h"
#include "menus/screen_table.h"
#include "platform/files/files.h"
#include "platform/host/host.h"
#include "platform/render/render.h"
#include "platform/render/render_headless.h"
#include "platform/runtime/console.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr int kFrames = 3600;
constexpr int kDrawnFrames = 600;

struct Prison {
  std::string name;
  int world, level;
};

std::vector<Prison> shippedPrisons(const std::filesystem::path& resources) {
  std::vector<Prison> prisons;
  const std::regex pattern(R"(Stillo_Lvl_W(\d\d)_0(\d\d)\.pkps)");
  for (const auto& entry : std::filesystem::directory_iterator(resources / "levels")) {
    const std::string name = entry.path().filename().string();
    std::smatch m;
    if (std::regex_match(name, m, pattern) && m[2] != "00")
      prisons.push_back({name.substr(0, name.size() - 5), std::stoi(m[1]), std::stoi(m[2])});
  }
  std::sort(prisons.begin(), prisons.end(), [](const Prison& a, const Prison& b) { return a.name < b.name; });
  return prisons;
}

// One prison, started as a player starts it and waiting for the first turn.
struct PlayedPrison {
  platform::Host host;
  GameContext game;

  PlayedPrison(const std::filesystem::path& resources, const Prison& prison) : host(options(resources)) {
    installScreenCalls(game);
    startGame(game, host.engine());
    runUntil([this] { return game.appState.userIsViewing.has_value(); });
    startPrison(game, prison.world, prison.level);
    // Comics and the tip close with the back key, as a player closes them.
    for (int frame = 1; frame < 3600 && !(game.appState.gameIsPlayed && game.appState.startTimerNow); ++frame) {
      if (frame % 60 == 0) {
        host.input().key("back", platform::KeyPhase::down);
        host.input().key("back", platform::KeyPhase::up);
      }
      host.runtime().stepLogic();
    }
  }
  ~PlayedPrison() { stopGame(game); }

  static platform::HostOptions options(const std::filesystem::path& resources) {
    platform::HostOptions o;
    o.window = false;
    o.clock = platform::ClockMode::virtualTime;
    o.resourceFolder = resources;
    o.documentsFolder = std::filesystem::temp_directory_path() / "bench_gameplay";
    std::filesystem::create_directories(o.documentsFolder);
    return o;
  }
  void runUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3600 && !done(); ++i) host.runtime().stepLogic();
  }
  // The cell turned right for 80 frames, left for 80, with rests between.
  void turningInput(int frame) {
    const int at = frame % 240;
    platform::Input& input = host.input();
    if (at == 0) input.key("right", platform::KeyPhase::down);
    if (at == 80) input.key("right", platform::KeyPhase::up);
    if (at == 120) input.key("left", platform::KeyPhase::down);
    if (at == 200) input.key("left", platform::KeyPhase::up);
  }
};

double secondsOf(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);
  const std::filesystem::path resources =
      std::filesystem::absolute(argc > 1 ? std::filesystem::path(argv[1]) : platform::Files::standardResourceFolder());
  platform::ConsoleCapture quiet;  // the game's own console lines are not the benchmark's
  struct Result {
    std::string name;
    double fps = 0, drawnMs = 0;
    bool played = false;
  };
  std::vector<Result> results;
  for (const Prison& prison : shippedPrisons(resources)) {
    Result r{prison.name};
    {
      PlayedPrison played(resources, prison);
      r.played = played.game.appState.gameIsPlayed;
      r.fps = kFrames / secondsOf([&] {
                for (int f = 0; f < kFrames; ++f) {
                  played.turningInput(f);
                  played.host.runtime().stepLogic();
                }
              });
    }
    {
      PlayedPrison played(resources, prison);
      platform::HeadlessCanvas canvas(640, 960);
      r.drawnMs = 1000 * secondsOf([&] {
                    for (int f = 0; f < kDrawnFrames; ++f) {
                      played.turningInput(f);
                      played.host.runtime().stepLogic();
                      canvas.drawFrame(played.host.stage());
                    }
                  }) /
                  kDrawnFrames;
    }
    std::printf("%s (%s): %.0f frames per second without drawing, %.2f ms a frame drawn at 640 x 960\n", r.name.c_str(),
                r.played ? "played" : "not started", r.fps, r.drawnMs);
    results.push_back(r);
  }
  if (results.empty()) {
    std::printf("no shipped prisons in %s\n", resources.string().c_str());
    return 1;
  }
  const auto slowest =
      std::min_element(results.begin(), results.end(), [](const Result& a, const Result& b) { return a.fps < b.fps; });
  const auto slowestDrawn = std::max_element(results.begin(), results.end(),
                                             [](const Result& a, const Result& b) { return a.drawnMs < b.drawnMs; });
  std::printf("slowest without drawing: %s, %.0f frames per second (aim: above 3000)\n", slowest->name.c_str(),
              slowest->fps);
  std::printf("slowest drawn: %s, %.2f ms a frame (aim: below 8)\n", slowestDrawn->name.c_str(), slowestDrawn->drawnMs);
  return 0;
}
