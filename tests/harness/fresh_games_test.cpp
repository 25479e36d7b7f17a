// Two games made one after the other in one process, each on its own engine, behave alike:
// nothing the first left behind reaches the second.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/game_context.h"
#include "app/start_game.h"
#include "loader/kappel_loader.h"
#include "platform/host/host.h"
#include "platform/physics/physics.h"
#include "platform/runtime/runtime.h"
#include "stillo2-harness/state_dump.h"

namespace {

namespace fs = std::filesystem;

// The state dump and every sprite of a level after two seconds of play.
std::string playOneGame(const fs::path& documents) {
  fs::remove_all(documents);
  fs::create_directories(documents);
  platform::HostOptions options;
  options.window = false;
  options.clock = platform::ClockMode::virtualTime;
  options.resourceFolder = STILLO_ASSETS_DIR;
  options.documentsFolder = documents;
  platform::Host host(options);
  EXPECT_TRUE(host.ok());

  GameContext game;
  startGame(game, host.engine());
  game.levelObjects.levelLoader = KappelLoader::initWithContentOfFile("Stillo_Lvl_W01_001.pkps");
  KappelLoader& level = *game.levelObjects.levelLoader;
  EXPECT_TRUE(level.isLoaded());
  level.instantiateSprites();
  level.useKappelCollisionHandling();
  int contacts = 0;
  level.registerBeginOrEndCollisionCallbackBetweenTags(HERO, DEFAULT_TAG, [&](const KPCollisionEvent&) { ++contacts; });
  host.engine().physics->start();
  for (int frame = 0; frame < 120; ++frame) {
    host.runtime().runFrame();
  }

  std::ostringstream out;
  out << dumpGameState(game).dump() << "\ncontacts " << contacts << '\n';
  for (const KPSprite* sprite : level.allSprites())
    out << sprite->uniqueName() << ' ' << sprite->x() << ' ' << sprite->y() << ' ' << sprite->rotation() << '\n';
  stopGame(game);
  return out.str();
}

TEST(FreshGames, TwoGamesInOneProcessBehaveAlike) {
  const fs::path folder = fs::path(testing::TempDir()) / "fresh_games";
  const std::string first = playOneGame(folder / "first");
  const std::string second = playOneGame(folder / "second");
  EXPECT_NE(first.find("Blob"), std::string::npos) << first;
  EXPECT_EQ(first, second);
}

}  // namespace
