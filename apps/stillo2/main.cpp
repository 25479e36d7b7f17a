// stillo2: the game in a window on the wall clock. It takes no configuration: resources and
// documents come from their standard folders.
#include "app/game_context.h"
#include "app/start_game.h"
#include "menus/screen_table.h"
#include "platform/host/host.h"

int main(int, char**) {
  platform::HostOptions options;
  options.window = true;
  options.clock = platform::ClockMode::realTime;
  options.rememberWindow = true;
  platform::Host host(options);
  if (!host.ok()) return 1;
  GameContext game;
  installScreenCalls(game);
  startGame(game, host.engine());
  host.runRealTime();
  stopGame(game);
  return 0;
}
