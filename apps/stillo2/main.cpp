// stillo2: the game in a window on the wall clock. Resources and documents come from their
// standard folders. `--start W L` goes straight into prison L of world W after start-up, through
// the prison menu's hand-off (for level designers and testers).
#include <charconv>
#include <cstring>
#include <iostream>
#include <optional>
#include <utility>

#include "app/game_context.h"
#include "app/start_game.h"
#include "game/level_files.h"
#include "menus/screen_table.h"
#include "platform/host/host.h"

namespace {

std::optional<int> number(const char* text, int low, int high) {
  int value = 0;
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, value);
  if (ec != std::errc() || ptr != end || value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::pair<int, int>> start;
  if (argc == 4 && std::strcmp(argv[1], "--start") == 0) {
    auto world = number(argv[2], 1, kNumberOfWorlds), level = number(argv[3], 1, kLevelsPerWorld);
    if (world && level) start = {{*world, *level}};
  }
  if (argc != 1 && !start) {
    std::cerr << "usage: stillo2 [--start WORLD LEVEL]\n";
    return 2;
  }
  platform::HostOptions options;
  options.window = true;
  options.clock = platform::ClockMode::realTime;
  options.desktopHabits = true;
  platform::Host host(options);
  if (!host.ok()) return 1;
  GameContext game;
  installScreenCalls(game);
  startGame(game, host.engine());
  if (start) startPrison(game, start->first, start->second);
  host.runRealTime();
  stopGame(game);
  return 0;
}
