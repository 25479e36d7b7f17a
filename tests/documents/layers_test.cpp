// Layers and batches: building from descriptions, naming, lookup orders and removal.
#include <gtest/gtest.h>

#include "loader/kp_batch.h"
#include "loader/kp_layer.h"
#include "loader/nodes/sprite.h"
#include "node_scene.h"
#include "platform/runtime/console.h"

namespace {

using Names = std::vector<std::string>;

template <class Nodes>
Names namesOf(const Nodes& nodes) {
  Names names;
  for (const auto* node : nodes) names.push_back(node->kpUniqueName);
  return names;
}

class Layers : public testing::Test {
 protected:
  // The stage takes ownership, so the reference holds until the layer is released. Each call
  // builds a fresh layer from the same entry, which lets a test have two side by side.
  KPLayer& buildMain() {
    auto layer = KPLayer::layerWithDictionary(*document_->arrayForKey("NODES_INFO")->dictAtIndex(1));
    return static_cast<KPLayer&>(scene_.stage.insert(std::move(layer)));
  }

  // Members are set up in this order, so the loader settings and the console capture are in place
  // before the document is read.
  NodeScene scene_;
  std::unique_ptr<KPDictionary> document_ = readFixture("layer_nodes.pkps");
};

// rfind with position 0 can match only at the start, so this tests for a prefix.
// "UntitledLayer_12" gives 12; a name without digits after the prefix makes stoi throw, which
// fails the test as well.
int counterOf(const std::string& name, const std::string& prefix) {
  EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
  return std::stoi(name.substr(prefix.size()));
}

TEST_F(Layers, BuildsChildrenInDocumentOrderAndRefusesNonSpritesInBatches) {
  platform::ConsoleCapture console;
  KPLayer& main = buildMain();
  EXPECT_EQ(console.lines(), (Names{"ERROR: Batch nodes should not have KPBezier as children."}));
  ASSERT_EQ(main.numChildren(), 6u);  // the unknown node type adds nothing
  auto& first = dynamic_cast<KPSprite&>(main.child(0));
  auto& second = dynamic_cast<KPSprite&>(main.child(1));
  // The z order is kept as data and does not sort the children: 5 stays ahead of 1 because that is
  // their order in the document.
  EXPECT_EQ(first.kpZOrder, 5);
  EXPECT_EQ(second.kpZOrder, 1);  // drawn above the first all the same
  EXPECT_EQ(main.kpZOrder, 0);
  EXPECT_FALSE(main.isMainLayer());
  EXPECT_EQ(namesOf(main.allBatches()[0]->allSprites()), (Names{"InBatch", "InBatch2"}));
}

TEST_F(Layers, UnnamedLayersAndBatchesCountOnAcrossDocuments) {
  KPLayer& firstDocument = buildMain();
  KPLayer& secondDocument = buildMain();
  const std::string layerPrefix = "UntitledLayer_", batchPrefix = "UntitledBatch_";
  const auto unnamed = [&](KPLayer& main) {
    KPLayer* nested = main.layerWithUniqueName("Nested");
    return std::vector<int>{counterOf(nested->allLayers()[0]->kpUniqueName, layerPrefix),
                            counterOf(main.allLayers()[1]->kpUniqueName, layerPrefix),
                            counterOf(main.allBatches()[1]->kpUniqueName, batchPrefix)};
  };
  const auto first = unnamed(firstDocument), second = unnamed(secondDocument);
  // Numbers run on from whatever was built before, so just the differences are compared. The layer
  // inside "Nested" is numbered before the one beside "Nested": if the first document takes 4 and
  // 5, the second takes 6 and 7. Batches have a count of their own and move on by one for each
  // document.
  EXPECT_EQ(first[1], first[0] + 1);
  EXPECT_EQ(second[0], first[1] + 1);
  EXPECT_EQ(second[1], second[0] + 1);
  EXPECT_EQ(second[2], first[2] + 1);
  EXPECT_EQ(firstDocument.allBatches()[0]->kpUniqueName, "Cell");  // the sheet name stands in
  EXPECT_EQ(firstDocument.allBatches()[0]->kpImagePath, "cell_sheet.png");
}

TEST_F(Layers, NameLookupsFindTheFirstMatchDepthFirst) {
  KPLayer& main = buildMain();
  KPSprite* deep = main.spriteWithUniqueName("Deep");
  ASSERT_NE(deep, nullptr);  // in a batch in a layer in a layer
  EXPECT_EQ(deep->parent(), main.batchWithUniqueName("DeepBatch"));
  EXPECT_EQ(main.spriteWithUniqueName("Second"), &main.child(1));  // not the nested one of that name
  EXPECT_EQ(main.spriteWithUniqueName("InBatch2")->parent(), main.batchWithUniqueName("Cell"));
  EXPECT_EQ(main.spriteWithUniqueName("Curve"), nullptr);
  EXPECT_EQ(main.layerWithUniqueName("Nested")->kpUniqueName, "Nested");
  EXPECT_EQ(main.layerWithUniqueName("MAIN_LAYER"), nullptr);  // only children are searched
  // The name exists, but it belongs to a layer; a lookup has to match the kind of node as well.
  EXPECT_EQ(main.batchWithUniqueName("Nested"), nullptr);
}

TEST_F(Layers, TagLookupsStayOutOfNestedLayersButAllSpritesDoesNot) {
  KPLayer& main = buildMain();
  // The layer's own sprites come first, then those in its batches; the "Second" inside the nested
  // layer is left out.
  EXPECT_EQ(namesOf(main.spritesWithTag(12)), (Names{"First", "Second", "InBatch"}));
  EXPECT_TRUE(main.spritesWithTag(99).empty());
  EXPECT_EQ(namesOf(main.allSprites()), (Names{"First", "Second", "InBatch", "InBatch2", "Deep", "Second"}));
  // Just direct children count: the unnamed layer inside "Nested" would make a third.
  EXPECT_EQ(main.allLayers().size(), 2u);
  EXPECT_EQ(namesOf(main.batchWithUniqueName("Cell")->spritesWithTag(3)), (Names{"InBatch2"}));
}

TEST_F(Layers, AddedChildrenTakeTheLoaderAndLookupsPassOverOtherObjects) {
  KPLayer& main = buildMain();
  // The pointer is only compared below. It must not be followed, since no loader lives at that
  // address.
  auto* loader = reinterpret_cast<KappelLoader*>(&main);  // any address stands for a loader here
  main.kpParentLoader = loader;
  // owned is given up to addChild further down, while sprite goes on pointing to the same object
  // and serves the checks after the move.
  auto extra = KPSprite::createSpriteFromRVDocument("Door", "Cell", "RV_Test.prvs");
  ASSERT_NE(extra.owned, nullptr);
  extra.owned->kpTag = 12;
  main.addChild(std::move(extra.owned), 99);
  main.add<platform::Group>();  // something the game put in, without a node type
  EXPECT_EQ(extra.sprite->kpParentLoader, loader);
  // The group went in last, so the sprite is the last but one.
  EXPECT_EQ(&main.child(main.numChildren() - 2), extra.sprite);
  EXPECT_EQ(main.spritesWithTag(12).back(), extra.sprite);
  EXPECT_EQ(main.allSprites().back(), extra.sprite);
}

TEST_F(Layers, ReleaseRemovesTheWholeSubtreeWithBodiesAndForeignObjects) {
  KPLayer& main = buildMain();
  auto& emitter = main.layerWithUniqueName("Nested")->add<platform::Group>();
  const platform::ObjectHandle emitterHandle = emitter.handle();
  // The temporary document lives until the end of this statement, so it is still there while the
  // sprite is built from it.
  auto floor = KPSprite::spriteWithDictionary(*readFixture("sprites.pkps")->dictForKey("Floor"));
  const platform::BodyId body = floor->body();
  ASSERT_TRUE(scene_.world.bodyExists(body));
  main.batchWithUniqueName("DeepBatch")->addChild(std::move(floor));
  const platform::ObjectHandle deep = main.spriteWithUniqueName("Deep")->handle();

  // This destroys main and all below it, so the references taken above are dead from here on. The
  // checks use handles and a body id, which were copied beforehand and can still be asked whether
  // their object exists.
  main.release();
  EXPECT_EQ(scene_.stage.numChildren(), 0u);
  EXPECT_EQ(platform::resolve(emitterHandle), nullptr);
  EXPECT_EQ(platform::resolve(deep), nullptr);
  EXPECT_FALSE(scene_.world.bodyExists(body));
}

}  // namespace
