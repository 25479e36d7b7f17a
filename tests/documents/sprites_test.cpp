// Sprites: the still image of a sheet entry, texture properties, identity and removal.
#include <gtest/gtest.h>

#include "loader/kp_layer.h"
#include "loader/nodes/fixture.h"
#include "loader/nodes/sprite.h"
#include "node_scene.h"
#include "platform/runtime/console.h"

namespace {

using Lines = std::vector<std::string>;

using Sprites = SpriteDescriptions;

TEST_F(Sprites, ShowTheFrameOfTheirSpriteAtItsSize) {
  const auto door = build("Door");
  ASSERT_NE(door, nullptr);
  const auto table = RVDocumentLoader::sharedInstance().sheetOptionsForImageNamed("Cell", "RV_Test.prvs");
  // Compared with the frame table instead of a fixed number, so the test holds wherever "Door"
  // stands in the table.
  EXPECT_EQ(door->sheetFrame(), table->frameNumberForSprite("Door"));
  EXPECT_EQ(door->width(), 16);
  EXPECT_EQ(door->height(), 32);
  EXPECT_EQ(door->kpNodeType, "KPSprite");
  EXPECT_EQ(door->rvSheetName, "Cell");
  EXPECT_EQ(door->rvSpriteName, "Door");
  EXPECT_EQ(door->rvSceneName, "RV_Test.prvs");
  EXPECT_TRUE(door->hasPicture());

  const auto unknown = build("UnknownFrame");  // a name the frame table lacks shows frame 1
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->sheetFrame(), 1);
  EXPECT_EQ(build("UnknownSheet"), nullptr);  // no frame table, no sprite
}

// A flip is a negative scale on its axis, so size and flip share one number: "FlippedX" at -2 is
// mirrored and twice as wide. The kpScale fields must keep the sign as well.
TEST_F(Sprites, TexturePropertiesSetScaleFlipsPositionAndTag) {
  const struct {
    const char* name;
    double xScale, yScale;
  } cases[] = {{"Door", 1, 1}, {"FlippedX", -2, 1}, {"FlippedBoth", -1, -1}, {"Circle", -2, 2}};
  for (const auto& c : cases) {
    const auto sprite = build(c.name);
    ASSERT_NE(sprite, nullptr) << c.name;
    EXPECT_EQ(sprite->xScale(), c.xScale) << c.name;
    EXPECT_EQ(sprite->yScale(), c.yScale) << c.name;
    EXPECT_EQ(sprite->kpScaleWidth, c.xScale) << c.name;
    EXPECT_EQ(sprite->kpScaleHeight, c.yScale) << c.name;
  }
  const auto floor = build("Floor");
  EXPECT_EQ(floor->x(), 100);
  EXPECT_EQ(floor->y(), 200);
  EXPECT_EQ(floor->alpha(), 1);
  EXPECT_TRUE(floor->isVisible());
  EXPECT_EQ(floor->fillColor(), (platform::Color{1, 1, 1, 1}));
}

TEST_F(Sprites, UnnamedSpritesCountOnInBuildOrder) {
  // The two declarators are evaluated in order, so "first" is certain to be built before "second".
  const auto first = build("Untitled"), second = build("Untitled");
  const std::string prefix = "UntitledSprite_";
  ASSERT_EQ(first->kpUniqueName.rfind(prefix, 0), 0u);
  // Earlier tests in the same process may have moved the counter on, so the number is read from
  // the first name and the second must be one higher, for example 4 and then 5.
  const int n = std::stoi(first->kpUniqueName.substr(prefix.size()));
  EXPECT_EQ(second->kpUniqueName, prefix + std::to_string(n + 1));
}

TEST_F(Sprites, SheetDocumentSpritesBelongToNoLayerUnlessGivenOne) {
  // Without a layer the result owns the sprite through "owned", and "sprite" is a plain pointer to
  // use it by. With a layer, as below, the layer holds the sprite and "owned" is null.
  auto loose = KPSprite::createSpriteFromRVDocument("Door", "Cell", "RV_Test.prvs");
  ASSERT_NE(loose.owned, nullptr);
  EXPECT_EQ(loose.sprite->parent(), nullptr);
  // After the build, the loader's own entry for the sprite carries the document name, which a
  // later lookup sees as well.
  EXPECT_EQ(RVDocumentLoader::sharedInstance().dictionaryForSpriteNamed("Door", "Cell", "RV_Test.prvs")->stringForKey(
                "RVSceneName"),
            "RV_Test.prvs");

  KPLayer& layer = scene_.stage.add<KPLayer>();
  // Takes position 0, so finding the sprite at 1 shows that it was appended behind the existing
  // child.
  layer.add<platform::Group>();
  const auto placed = KPSprite::createSpriteFromRVDocument("Lamp", "Cell", "RV_Test.prvs", &layer);
  EXPECT_EQ(placed.owned, nullptr);
  EXPECT_EQ(&layer.child(1), placed.sprite);

  platform::ConsoleCapture console;
  EXPECT_EQ(KPSprite::createSpriteFromRVDocument("Roof", "Cell", "RV_Test.prvs").sprite, nullptr);
  EXPECT_EQ(KPSprite::createSpriteFromRVDocument("", "Cell", "RV_Test.prvs").sprite, nullptr);
  EXPECT_EQ(console.lines().size(), 2u);  // the two lookup lines for "Roof"; an empty name looks nothing up
}

TEST_F(Sprites, AnimatedSheetSpritesNeedTheirEntryAndAnimation) {
  const auto built = KPSprite::createAnimatedSpriteFromRVDocument("Door", "Cell", "RV_Test.prvs", "Blink");
  ASSERT_NE(built.sprite, nullptr);
  EXPECT_EQ(built.sprite->rvSceneName, "RV_Test.prvs");
  platform::ConsoleCapture console;
  EXPECT_EQ(KPSprite::createAnimatedSpriteFromRVDocument("Door", "Cell", "RV_Test.prvs", "Wink").sprite, nullptr);
  // Only the animation is reported, because the lookup of "Door" itself succeeds. No sprite comes
  // back without its animation.
  EXPECT_EQ(console.lines(), (Lines{"Could not find info for animation named Wink in document named RV_Test.prvs"}));
}

TEST_F(Sprites, ReleaseClearsIdentityAndRemovesBodyAndDisplayObject) {
  KPLayer& layer = scene_.stage.add<KPLayer>();
  layer.addChild(build("TwoFixtures"));
  auto& sprite = dynamic_cast<KPSprite&>(layer.child(0));
  // Body id and handle are taken before the release. Afterwards the sprite is gone and the
  // reference must not be used; the id and the handle can still be asked whether their object
  // exists.
  const platform::BodyId body = sprite.body();
  const platform::ObjectHandle handle = sprite.handle();
  ASSERT_TRUE(scene_.world.bodyExists(body));
  sprite.release();
  EXPECT_EQ(layer.numChildren(), 0u);
  EXPECT_EQ(platform::resolve(handle), nullptr);
  EXPECT_FALSE(scene_.world.bodyExists(body));

  auto loose = build("Floor");  // no parent: the owner keeps the object, stripped
  loose->release();
  // Name, type, fixtures and body are all cleared, so an object that outlives its release can no
  // longer be found or matched by them.
  EXPECT_TRUE(loose->kpUniqueName.empty());
  EXPECT_TRUE(loose->kpNodeType.empty());
  EXPECT_TRUE(loose->kpFixtures.empty());
  EXPECT_TRUE(loose->body().isNull());
}

TEST_F(Sprites, ASpriteRemovedWithItsGroupTakesItsBodyAlong) {
  auto layer = std::make_unique<KPLayer>();
  layer->addChild(build("Floor"));
  // The id is copied out first, because the sprite it comes from is destroyed together with the
  // layer. That destruction alone must remove the body, or it would stay in the world with no
  // sprite.
  const platform::BodyId body = layer->spriteWithUniqueName("Floor")->body();
  ASSERT_TRUE(scene_.world.bodyExists(body));
  layer.reset();  // not through release: game code dropping a group
  EXPECT_FALSE(scene_.world.bodyExists(body));
}

}  // namespace
