// A world's preload document stays loaded, hidden, beside each prison of that world. It must not
// have a body that the prison's characters could meet, and it must draw from every sheet the
// world's prisons use, so that no sheet is first loaded in the middle of play.
#include <gtest/gtest.h>

#include <set>

#include "loader/nodes/sprite.h"
#include "platform/physics/physics.h"
#include "shipped_prisons.h"

namespace {

using prisons::LoadedPrison;

std::set<std::string> sheetsDrawnBy(const KappelLoader& loader, const std::string& ownDocument) {
  std::set<std::string> sheets;
  for (KPSprite* sprite : loader.allSprites()) {
    if (sprite->rvSceneName != ownDocument) sheets.insert(sprite->rvSceneName + "/" + sprite->rvSheetName);
  }
  return sheets;
}

std::string ownSheetDocument(const std::string& file) {
  return file.substr(0, file.size() - std::string(".pkps").size()) + ".prvs";
}

TEST(WorldPreload, EveryWorldWithPrisonsHasOne) {
  const std::vector<std::string> preloads = prisons::shippedPreloads();
  for (const std::string& level : prisons::shippedLevels()) {
    const std::string preload = prisons::worldPrefix(level) + "000.pkps";
    EXPECT_NE(std::find(preloads.begin(), preloads.end(), preload), preloads.end()) << level << " has no " << preload;
  }
}

class WorldPreloadDocument : public ::testing::TestWithParam<std::string> {};

TEST_P(WorldPreloadDocument, HasNoBodyAndCoversEverySheetOfItsWorld) {
  ContentScene scene;
  LoadedPrison preload(GetParam());
  ASSERT_TRUE(preload.loader->isLoaded());
  for (KPSprite* sprite : preload.loader->allSprites()) {
    EXPECT_FALSE(scene.world.bodyExists(sprite->body())) << sprite->uniqueName() << " would meet the prison's bodies";
  }
  const std::set<std::string> preloaded = sheetsDrawnBy(*preload.loader, ownSheetDocument(GetParam()));
  for (const std::string& level : prisons::shippedLevels()) {
    if (prisons::worldPrefix(level) != prisons::worldPrefix(GetParam())) continue;
    LoadedPrison prison(level);
    for (const std::string& sheet : sheetsDrawnBy(*prison.loader, ownSheetDocument(level))) {
      EXPECT_TRUE(preloaded.contains(sheet))
          << level << " draws from " << sheet << ", which " << GetParam() << " does not hold";
    }
  }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WorldPreloadDocument);
INSTANTIATE_TEST_SUITE_P(Shipped, WorldPreloadDocument, ::testing::ValuesIn(prisons::shippedPreloads()),
                         prisons::testName);

}  // namespace
