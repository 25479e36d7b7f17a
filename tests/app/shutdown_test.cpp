// Shutting the game down in the order the executables do: stopGame, then the records (with the
// level loaders they hold), then the engine.
#include <gtest/gtest.h>

#include "app/game_context.h"
#include "app/start_game.h"
#include "loader/kappel_loader.h"
#include "platform/display/group.h"
#include "platform/files/files.h"
#include "platform/host/engine.h"
#include "platform/physics/physics.h"
#include "platform/runtime/runtime.h"
#include "temp_folder.h"

namespace {

using GameShutdown = TempFolder;

TEST_F(GameShutdown, ALoaderGoneAfterStopGameHearsNoLaterContact) {
  platform::Runtime runtime;
  platform::Files files(STILLO_ASSETS_DIR, root_);
  platform::Group stage;
  platform::PhysicsWorld physics;
  platform::Engine engine;
  engine.runtime = &runtime;
  engine.files = &files;
  engine.stage = &stage;
  engine.physics = &physics;
  {
    GameContext game;
    startGame(game, engine);
    game.levelObjects.levelLoader = KappelLoader::initWithContentOfFile("Stillo_Lvl_W01_001.pkps");
    ASSERT_TRUE(game.levelObjects.levelLoader->isLoaded());
    game.levelObjects.levelLoader->instantiateSprites();
    game.levelObjects.levelLoader->useKappelCollisionHandling();
    stopGame(game);
  }
  EXPECT_TRUE(physics.collision.empty());
  EXPECT_TRUE(physics.preCollision.empty());
  EXPECT_TRUE(physics.postCollision.empty());

  // Two boxes meeting: their contact must reach no freed listener.
  const auto box = platform::FixtureElement::box(20, 20);
  physics.createBody({platform::BodyType::dynamicBody, {100, 100}}, {&box, 1});
  physics.createBody({platform::BodyType::dynamicBody, {110, 100}}, {&box, 1});
  physics.start();
  physics.step();
}

}  // namespace
