// Every shipped prison holds what set-up and play look up in it, in the form they read it: the
// exit with its level record, the characters with eyes that can show the frames the game asks
// for, portal swirls and targets, records on the elements that need them, and the comic panels
// the exit names. A level that fails here would load but break in play.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "loader/kp_custom_class.h"
#include "loader/kp_layer.h"
#include "loader/nodes/sprite.h"
#include "platform/runtime/console.h"
#include "shipped_prisons.h"

namespace {

using prisons::LoadedPrison;

struct Character {
  const char* body;
  const char* eye;
  int tag;
  int eyeFrames;  // the held look is the last one the game shows
  const char* swirlIn;
  const char* swirlOut;
  int swirlFrames;
};

const Character characters[] = {
    {"Blob", "Hero_Lid_8", HERO, 98, "HeroPortalIn", "HeroPortalOut", 14},
    {"BrotherBlob", "Bros_Lid_8", BROTHER, 100, "BrotherPortalIn", "BrotherPortalOut", 11},
};

class Prison : public ::testing::TestWithParam<std::string> {};

TEST_P(Prison, HoldsTheExitWithItsLevelRecord) {
  ContentScene scene;
  platform::ConsoleCapture capture;
  LoadedPrison prison(GetParam());
  ASSERT_TRUE(prison.loader->isLoaded());
  EXPECT_NE(prison.loader->layerWithUniqueName("MAIN_LAYER"), nullptr);

  KPSprite* spiral = prison.loader->spriteWithUniqueName("Spiral");
  ASSERT_NE(spiral, nullptr);
  EXPECT_EQ(spiral->kpTag, SPIRAL);
  EXPECT_TRUE(scene.world.bodyExists(spiral->body()));
  EXPECT_TRUE(scene.world.isSensor(spiral->body())) << "characters pass into the exit, not bounce off it";
  auto* level = dynamic_cast<KPLevelParameter*>(spiral->userInfo());
  ASSERT_NE(level, nullptr);
  if (GetParam().ends_with("_001.pkps"))
    EXPECT_EQ(level->KPAutoRotation, 0) << "a first prison is turned by the player";
  EXPECT_NE(prison.loader->spriteWithUniqueName("SpiralWhite"), nullptr);

  for (const std::string& panel : level->comicPanel) {
    EXPECT_TRUE(std::filesystem::exists(shippedAssets / "images" / "comic" / panel)) << panel;
  }
  for (const std::string& line : capture.lines()) ADD_FAILURE() << line;
}

TEST_P(Prison, EveryCharacterHasItsBodyEyeAndAllowance) {
  ContentScene scene;
  LoadedPrison prison(GetParam());
  auto* level = dynamic_cast<KPLevelParameter*>(prison.loader->spriteWithUniqueName("Spiral")->userInfo());
  ASSERT_NE(level, nullptr);
  int present = 0;
  for (const Character& c : characters) {
    SCOPED_TRACE(c.body);
    KPSprite* body = prison.loader->spriteWithUniqueName(c.body);
    KPSprite* eye = prison.loader->spriteWithUniqueName(c.eye);
    EXPECT_EQ(body == nullptr, eye == nullptr) << "a body and its eye come together";
    if (!body || !eye) continue;
    ++present;
    EXPECT_EQ(body->kpTag, c.tag);
    EXPECT_EQ(scene.world.bodyType(body->body()), platform::BodyType::dynamicBody);
    EXPECT_FALSE(scene.world.isSensor(body->body()));
    EXPECT_TRUE(scene.world.bodyExists(eye->body()));
    EXPECT_EQ(eye->animationName(), c.eye);
    EXPECT_GE(eye->numberOfFrames(), c.eyeFrames);
    EXPECT_NEAR(eye->x(), body->x(), 0.5);
    EXPECT_NEAR(eye->y(), body->y(), 0.5);
  }
  EXPECT_GT(present, 0) << "a prison without a character cannot be solved";
  if (!prison.loader->spriteWithUniqueName("BrotherBlob")) {
    EXPECT_EQ(level->KPParamBrotherNoOfStillos, 0) << "presses for a brother who is not there";
  }
}

// Set-up collects elements by tag, and that search does not enter nested layers: an element
// placed in one would be built but never take part in play.
TEST_P(Prison, EveryTaggedSpriteIsFoundByItsTag) {
  ContentScene scene;
  LoadedPrison prison(GetParam());
  for (KPSprite* sprite : prison.loader->allSprites()) {
    if (sprite->kpTag == DEFAULT_TAG) continue;
    const std::vector<KPSprite*> found = prison.loader->spritesWithTag(sprite->kpTag);
    EXPECT_NE(std::find(found.begin(), found.end(), sprite), found.end())
        << sprite->uniqueName() << " sits where its tag is not searched";
  }
}

// Portals carry a character to their target with the swirls of that character; fields push
// along their record; a battery moves its doors along their paths.
TEST_P(Prison, ElementsCarryWhatPlayReadsFromThem) {
  ContentScene scene;
  LoadedPrison prison(GetParam());
  const std::vector<KPSprite*> portals = prison.loader->spritesWithTag(PORTAL);
  for (KPSprite* portal : portals) {
    SCOPED_TRACE(portal->uniqueName());
    auto* target = dynamic_cast<KPTargetPortal*>(portal->userInfo());
    ASSERT_NE(target, nullptr);
    KPSprite* exit = prison.loader->spriteWithUniqueName(target->portalSprite);
    ASSERT_NE(exit, nullptr) << target->portalSprite;
    EXPECT_NE(exit, portal);
    EXPECT_TRUE(scene.world.isSensor(portal->body()));
  }
  for (const Character& c : characters) {
    if (portals.empty() || !prison.loader->spriteWithUniqueName(c.body)) continue;
    for (const char* swirl : {c.swirlIn, c.swirlOut}) {
      KPSprite* sprite = prison.loader->spriteWithUniqueName(swirl);
      ASSERT_NE(sprite, nullptr) << swirl;
      EXPECT_GE(sprite->numberOfFrames(), c.swirlFrames) << swirl;
      EXPECT_FALSE(sprite->isVisible()) << swirl << " shows only while a character passes";
    }
  }
  for (KPSprite* field : prison.loader->spritesWithTag(FORCE_FIELD)) {
    auto* record = dynamic_cast<KPForceField*>(field->userInfo());
    ASSERT_NE(record, nullptr) << field->uniqueName();
    EXPECT_TRUE(record->magnetic || record->speed * 5 > 5)
        << field->uniqueName() << " is too weak to lift against gravity";
    EXPECT_TRUE(scene.world.isSensor(field->body()));
  }
  const std::vector<KPSprite*> batteries = prison.loader->spritesWithTag(BATTERY);
  EXPECT_LE(batteries.size(), 1u) << "only a single battery is steered between the brothers";
  if (!batteries.empty()) {
    const std::vector<KPSprite*> doors = prison.loader->spritesWithTag(BATTERY_DOOR);
    EXPECT_FALSE(doors.empty()) << "collecting the battery moves nothing";
    for (KPSprite* door : doors)
      EXPECT_FALSE(door->pathUniqueName().empty()) << door->uniqueName() << " has no path to move on";
  }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Prison);
INSTANTIATE_TEST_SUITE_P(Shipped, Prison, ::testing::ValuesIn(prisons::shippedLevels()), prisons::testName);

}  // namespace
