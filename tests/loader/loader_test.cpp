// The level loader: validation, folders, gravity, boundaries, lookups, progress, pause, release.
#include <gtest/gtest.h>

#include <fstream>

#include "loader/kp_layer.h"
#include "loader/nodes/bezier.h"
#include "loader/nodes/joint.h"
#include "loader/nodes/parallax_node.h"
#include "loader/nodes/sprite.h"
#include "loader_scene.h"
#include "platform/display/shapes.h"

namespace {

const std::string kMainLayerMessage =
    "Kappel Error: Main Layer has not been created yet. Call this method after you have loaded the level";

TEST(KappelLoader, RejectsAnotherAuthorAndAnswersNothingBeforeInstantiation) {
  LoaderScene scene;
  // The extra Author key comes after the valid default one and wins, so this document differs from
  // a good one in nothing else that matters here.
  std::string document = levelDocument({sprite("Box1", 0, 10, 10)}, {}, {}, {{"Author", S("Someone else")}});
  KappelLoader& rejected = scene.load("rejected.pkps", document, false);
  EXPECT_TRUE(scene.console.contains("This file was not created with Kappel or file is damaged."));
  EXPECT_FALSE(rejected.isLoaded());

  KappelLoader& valid = scene.load("valid.pkps", levelDocument({sprite("Box1", 0, 10, 10)}), false);
  // Drops earlier output so that the count below covers just the two lookups, each of which logs
  // one line.
  scene.console.clear();
  EXPECT_EQ(valid.spriteWithUniqueName("Box1"), nullptr);
  EXPECT_TRUE(valid.spritesWithTag(0).empty());
  ASSERT_EQ(scene.console.lines().size(), 2u);
  EXPECT_EQ(scene.console.lines()[0], kMainLayerMessage);
  // A lookup made too early does no lasting harm: the same loader answers normally once its
  // sprites exist.
  valid.instantiateSprites();
  EXPECT_NE(valid.spriteWithUniqueName("Box1"), nullptr);
}

TEST(KappelLoader, FindsDocumentsInTheLevelsFolderThenAtTheTop) {
  LoaderScene scene;
  // Written directly into the storage folder, while its levels subfolder holds no file of this
  // name, so finding it proves the second search place.
  std::ofstream(scene.folder() / "top.pkps") << levelDocument({sprite("AtTop", 0, 0, 0)});
  auto top = KappelLoader::initWithContentOfFile("top.pkps", scene.folder());
  EXPECT_TRUE(top->isLoaded());

  // The loader is created directly because scene.load() would throw on the very message expected
  // here. A failed load still returns an object, with isLoaded() false.
  auto missing = KappelLoader::initWithContentOfFile("missing.pkps", scene.folder());
  EXPECT_FALSE(missing->isLoaded());
  EXPECT_TRUE(scene.console.contains("KAPPEL ERROR: Level file not found."));

  auto unnamed = KappelLoader::initWithContentOfFile("", scene.folder());
  EXPECT_TRUE(scene.console.contains("Invalid level file given!"));

  // top.pkps was loaded successfully above, so the refusal that follows comes from the absent
  // settings and not from the file. The next LoaderScene restores them.
  KPSettings::sharedInstance().appSettings.reset();
  auto unconfigured = KappelLoader::initWithContentOfFile("top.pkps", scene.folder());
  EXPECT_FALSE(unconfigured->isLoaded());
  EXPECT_TRUE(scene.console.contains(
      "Kappel ERROR: Missing or bad config file. \"application\" is not present. Please see API Documentation -> "
      "Getting Started."));
}

TEST(KappelLoader, GravityIsFlippedAndZeroLeavesTheWorldAlone) {
  struct Case {
    const char* name;
    std::optional<PV> gravity;
    // The document's y axis points up and the world's points down, so y changes sign and x does
    // not: (3, 4) becomes (3, -4).
    platform::Vec2 expected;
  } cases[] = {{"down", P(0, -10), {0, 10}}, {"sideways", P(3, 4), {3, -4}}, {"zero", P(0, 0), {1, 2}},
               {"missing", std::nullopt, {1, 2}}};
  // A new scene per case keeps the gravity and the console lines of one case out of the next.
  for (const Case& c : cases) {
    LoaderScene scene;
    // A start value that no document in the table asks for; finding it afterwards shows that the
    // loader did not touch the world.
    scene.world.setGravity({1, 2});
    const std::string document =
        c.gravity ? levelDocument({}, {}, {}, {{"Gravity", *c.gravity}}) : levelDocument({});
    scene.load(std::string(c.name) + ".pkps", document);
    EXPECT_EQ(scene.world.gravity(), c.expected) << c.name;
    // A gravity of zero is present in the document and stays silent. Only the missing key logs the
    // error, whose spelling has to match the loader's text exactly.
    EXPECT_EQ(scene.console.contains("ERROR: Gravity info cound not be found"), !c.gravity) << c.name;
  }
}

// The tags run 5 to 8 in the order top, left, right, bottom, the order in which the lines are
// checked below.
PV boundaries(double width) {
  return D({{"WBRect", Rect(10, 20, width, 100)}, {"TagTop", I(5)}, {"TagLeft", I(6)}, {"TagRight", I(7)},
            {"TagBottom", I(8)}, {"Friction", R(0.4)}, {"Density", R(1)}, {"Restitution", R(0.1)},
            {"Category", I(2)}, {"Mask", I(65535)}, {"Group", I(0)}});
}

TEST(KappelLoader, BoundaryLinesAreFourTaggedStaticSegments) {
  LoaderScene scene;
  // A rectangle of zero width counts as no boundaries: no lines are built, and asking for the
  // rectangle logs an error and returns an empty optional.
  KappelLoader& none = scene.load("none.pkps", levelDocument({}, {}, {}, {{"WBInfo", boundaries(0)}}));
  EXPECT_FALSE(none.hasPhysicBoundaries());
  EXPECT_TRUE(none.boundaryLines.empty());
  EXPECT_FALSE(none.getPhysicBoundariesRect());
  EXPECT_TRUE(scene.console.contains(
      "Kappel ERROR: Please create physic boundaries inside Kappel in order to call \"getPhysicBoundariesRect\" "
      "method."));

  KappelLoader& walled = scene.load("walled.pkps", levelDocument({}, {}, {}, {{"WBInfo", boundaries(200)}}));
  ASSERT_EQ(walled.boundaryLines.size(), 4u);
  const char* names[] = {"KP_PHYSIC_BOUNDARIES_TOP", "KP_PHYSIC_BOUNDARIES_LEFT", "KP_PHYSIC_BOUNDARIES_RIGHT",
                         "KP_PHYSIC_BOUNDARIES_BOTTOM"};
  // Corners follow from WBRect (10, 20, 200, 100): right is 10 + 200 = 210 and bottom is 20 + 100
  // = 120, with y growing downwards.
  const std::vector<platform::Point> ends[] = {{{10, 20}, {210, 20}}, {{10, 20}, {10, 120}},
                                               {{210, 20}, {210, 120}}, {{10, 120}, {210, 120}}};
  for (int i = 0; i < 4; ++i) {
    const auto& line = walled.boundaryLines[i];
    EXPECT_EQ(line.uniqueName, names[i]);
    EXPECT_EQ(line.tag, 5 + i);
    auto* shape = platform::resolveAs<platform::Line>(line.line);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->parent(), walled.mainKPLayer());
    EXPECT_EQ(shape->points(), ends[i]) << names[i];
    // Each line carries a body of its own, found through the line's handle, with a single element;
    // the four are not parts of one shared body.
    const platform::BodyId body = scene.world.bodyOf(line.line);
    EXPECT_EQ(scene.world.bodyType(body), platform::BodyType::staticBody);
    EXPECT_EQ(scene.world.elementCount(body), 1);
  }
  // Boundary lines are no document nodes: lookups pass over them.
  EXPECT_TRUE(walled.allSprites().empty());
}

TEST(KappelLoader, LookupsTakeTheFirstMatchInChildOrder) {
  LoaderScene scene;
  KappelLoader& loader = scene.load(
      "lookups.pkps",
      levelDocument({sprite("Twin", 3, 1, 0), batch("Sheet", {sprite("InBatch", 3, 2, 0), sprite("Twin", 4, 3, 0)}),
                     layer("Inner", {sprite("Nested", 3, 4, 0)}), sprite("Last", 3, 5, 0),
                     straightPath("Track", {{0, 0}, {10, 0}})}));
  KPSprite* twin = loader.spriteWithUniqueName("Twin");
  ASSERT_NE(twin, nullptr);
  // Two sprites are called Twin. An x of 1 identifies the direct child of the main layer, which
  // comes before the batch holding the one at x = 3.
  EXPECT_EQ(twin->x(), 1);
  ASSERT_NE(loader.spriteWithUniqueName("Nested"), nullptr);
  EXPECT_EQ(loader.spriteWithUniqueName("Nobody"), nullptr);

  std::vector<std::string> tagged;
  for (KPSprite* s : loader.spritesWithTag(3)) tagged.push_back(s->kpUniqueName);
  // Nested also has tag 3 but is absent: the tag search enters batches, not inner layers, whereas
  // the name search above does reach it.
  EXPECT_EQ(tagged, (std::vector<std::string>{"Twin", "InBatch", "Last"}));
  EXPECT_TRUE(loader.spritesWithTag(30).empty());
  // Twin, InBatch, the second Twin, Nested and Last; this list does include the inner layer's
  // sprite.
  EXPECT_EQ(loader.allSprites().size(), 5u);

  const auto layers = loader.allLayers();
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0]->kpUniqueName, "Inner");
  // Inner layers are listed first and the main layer closes the list.
  EXPECT_EQ(layers.back(), loader.layerWithUniqueName("MAIN_LAYER"));
  EXPECT_EQ(loader.batchWithUniqueName("Sheet"), loader.allBatches().at(0));
  ASSERT_NE(loader.bezierWithUniqueName("Track"), nullptr);
  EXPECT_EQ(loader.allBeziers().size(), 1u);
  EXPECT_EQ(loader.jointWithUniqueName("none"), nullptr);
  EXPECT_EQ(loader.parallaxWithUniqueName("none"), nullptr);
}

TEST(KappelLoader, AnnouncesItsProgressAroundEachStep) {
  LoaderScene scene;
  std::vector<double> progress;
  // Has to be registered before load(), because the notifications are sent while load() is
  // running.
  scene.runtime.events().add(KPLevelLoadingNotification, [&](const platform::Event& event) {
    progress.push_back(std::get<double>(event.userInfo->at("progress")));
    return false;
  });
  scene.load("progress.pkps", levelDocument({}));
  // Even an empty level passes through each step, so the sequence does not depend on content.
  // load() also instantiates, and the values seen cover both stages.
  EXPECT_EQ(progress, (std::vector<double>{0, 0.05, 0.6, 0.65, 0.7, 0.8, 0.9, 1}));
}

TEST(KappelLoader, BackgroundSitsBelowEverythingUntilRemoved) {
  LoaderScene scene;
  KappelLoader& loader = scene.load("background.pkps", levelDocument({sprite("Box1", 0, 0, 0)}));
  auto* background = platform::resolveAs<platform::Rect>(loader.loadedBackgroundObj);
  ASSERT_NE(background, nullptr);
  // Children are drawn in order, so index 0 places the background beneath the sprite.
  EXPECT_EQ(&loader.mainKPLayer()->child(0), background);
  // BackgroundColor is {{0.5, 0.25}, {1, 0}}: the first three numbers are red, green and blue,
  // while the fourth, 0, does not become the alpha, which is 1.
  EXPECT_EQ(background->fillColor(), (platform::Color{0.5f, 0.25f, 1, 1}));
  EXPECT_EQ(background->width(), 320);
  loader.removeBackgroundColor();
  // The stored handle is not cleared by the test; it simply stops resolving once the rectangle is
  // gone.
  EXPECT_EQ(platform::resolve(loader.loadedBackgroundObj), nullptr);
  EXPECT_EQ(loader.mainKPLayer()->numChildren(), 1u);
}

// With `atStart` false the sprite owns the animation but does not play it, and reports itself as
// paused.
PV spin(bool atStart) {
  return D({{"AnimName", S("Spin")}, {"AnimLoop", B(true)}, {"AnimSpeed", R(0.05)}, {"AnimAtStart", B(atStart)}});
}

TEST(KappelLoader, PauseResumesOnlyWhatItPaused) {
  LoaderScene scene;
  KappelLoader& loader = scene.load(
      "pause.pkps",
      levelDocument({straightPath("Track", {{0, 0}, {100, 0}}),
                     sprite("Runner", 0, 50, 50, {{"PathProperties", pathProperties("Track", true)}}),
                     sprite("Sleeper", 0, 50, 50, {{"PathProperties", pathProperties("Track", false)}}),
                     sprite("Spinner", 0, 0, 0, {{"AnimationsProperties", spin(true)}}),
                     sprite("Still", 0, 0, 0, {{"AnimationsProperties", spin(false)}}), sprite("Plain", 0, 0, 0)},
                    {},
                    {D({{"UniqueName", S("Sky")}, {"ContinuousScrolling", B(true)}, {"Direction", I(1)},
                        {"Speed", R(10)}, {"Sprites", A({D({{"SpriteName", S("Runner")}, {"RatioX", R(1)},
                                                             {"RatioY", R(0)}})})}})}));
  KPSprite* runner = loader.spriteWithUniqueName("Runner");
  KPSprite* sleeper = loader.spriteWithUniqueName("Sleeper");
  KPParallaxNode* sky = loader.parallaxWithUniqueName("Sky");
  ASSERT_TRUE(runner && sleeper && sky);
  EXPECT_FALSE(runner->isPathMovementPaused());
  // Sleeper has a path but was never started, which reads as paused. It must look the same after
  // the loader resumes.
  EXPECT_TRUE(sleeper->isPathMovementPaused());

  KPSprite* spinner = loader.spriteWithUniqueName("Spinner");
  KPSprite* still = loader.spriteWithUniqueName("Still");
  ASSERT_FALSE(spinner->isAnimationPaused());

  loader.setPaused(true);
  EXPECT_TRUE(runner->isPathMovementPaused());
  EXPECT_TRUE(spinner->isAnimationPaused());
  EXPECT_TRUE(sky->isPaused());
  // Runner is moved both by its path and by Sky, so one unchanged x over half a second shows that
  // both were held.
  const double x = runner->x();
  const int frame = spinner->currentAnimationFrame();
  scene.runFrames(30);
  EXPECT_EQ(runner->x(), x);
  EXPECT_EQ(spinner->currentAnimationFrame(), frame);
  loader.setPaused(false);
  EXPECT_FALSE(runner->isPathMovementPaused());
  // The loader resumes what it stopped itself. If it resumed everything, Sleeper and Still would
  // start moving here.
  EXPECT_TRUE(sleeper->isPathMovementPaused());
  EXPECT_FALSE(spinner->isAnimationPaused());
  EXPECT_TRUE(still->isAnimationPaused());
  // A sprite without any animation also answers that its animation is paused.
  EXPECT_TRUE(loader.spriteWithUniqueName("Plain")->isAnimationPaused());
  EXPECT_FALSE(sky->isPaused());

  // The node is paused by hand before the loader pauses, so the loader has nothing to stop here
  // and the later resume must leave it paused.
  sky->setPaused(true);
  loader.setPaused(true);
  loader.setPaused(false);
  EXPECT_TRUE(sky->isPaused());
}

TEST(KappelLoader, ReleaseRemovesEverythingItBuilt) {
  LoaderScene scene;
  KappelLoader& loader = scene.load(
      "release.pkps",
      levelDocument({sprite("A", 0, 0, 0, {{"PhysicProperties", boxBody(2, {{"a", 1}})}}),
                     sprite("B", 0, 40, 0, {{"PhysicProperties", boxBody(2, {{"b", 1}})}})},
                    {D({{"UniqueName", S("Hinge")}, {"Type", I(1)}, {"ObjectA", S("A")}, {"ObjectB", S("B")},
                        {"AnchorA", P(0, 0)}})},
                    {D({{"UniqueName", S("Sky")}, {"ContinuousScrolling", B(true)}, {"Sprites", A({})}})},
                    {{"WBInfo", boundaries(100)}}));
  // The id is copied by value now, because release() empties loadedJoints and the joint object can
  // no longer be asked for it.
  const platform::JointId hinge = loader.jointWithUniqueName("Hinge")->physicsJoint;
  ASSERT_TRUE(scene.world.jointExists(hinge));
  KPLayer* main = loader.mainKPLayer();
  ASSERT_EQ(KPSettings::sharedInstance().liveMainLayers(), (std::vector<KPLayer*>{main}));

  // The scene keeps owning the loader and destroys it at the end of the test, so destruction after
  // an explicit release is exercised as well.
  loader.release();
  EXPECT_EQ(scene.stage.numChildren(), 0u);
  EXPECT_TRUE(KPSettings::sharedInstance().allKPMainLayers.empty());
  EXPECT_FALSE(scene.world.jointExists(hinge));
  EXPECT_TRUE(loader.loadedJoints.empty());
  EXPECT_TRUE(loader.loadedParallaxes.empty());
  EXPECT_EQ(loader.mainKPLayer(), nullptr);
  scene.runFrames(2);  // nothing left listens to the frame loop
}

TEST(KappelLoader, SheetSpritesGoOnTopOfTheMainLayerWhenThereIsOne) {
  LoaderScene scene;
  KappelLoader& loader = scene.load("sheet.pkps", levelDocument({sprite("Box1", 0, 0, 0)}));
  KPSprite::Created onTop = KappelLoader::createSpriteFromRVDocument(&loader, "Ball", "TestSheet", "RV_Test.prvs");
  ASSERT_NE(onTop.sprite, nullptr);
  // With a loader the main layer takes ownership and `owned` stays empty; `sprite` is then just a
  // pointer to look through.
  EXPECT_EQ(onTop.owned, nullptr);
  EXPECT_EQ(&loader.mainKPLayer()->child(loader.mainKPLayer()->numChildren() - 1), onTop.sprite);

  // Without a loader there is no parent to take the sprite, so `owned` holds it, and `sprite` is
  // valid only as long as that lives.
  KPSprite::Created loose = KappelLoader::createAnimatedSpriteFromRVDocument(nullptr, "Box", "TestSheet",
                                                                             "RV_Test.prvs", "Spin");
  ASSERT_NE(loose.owned, nullptr);
  EXPECT_EQ(loose.sprite->parent(), nullptr);
  EXPECT_EQ(loose.sprite->animationName(), "Spin");
  EXPECT_EQ(KappelLoader::createSpriteFromRVDocument(nullptr, "Nothing", "TestSheet", "RV_Test.prvs").sprite, nullptr);
}

TEST(KappelLoader, EveryLayerEntryIsBuiltAndRemoved) {
  LoaderScene scene;
  // This NODES_INFO replaces the default one, so Late exists once, not twice. The number between
  // the layers is not a dictionary: it is logged and skipped, and the layer after it is still
  // built, giving two layers from three entries.
  std::string document = levelDocument({sprite("Late", 0, 0, 0)}, {}, {},
                                       {{"NODES_INFO", A({layer("EARLY_LAYER", {sprite("Early", 0, 0, 0)}), I(3),
                                                          layer("MAIN_LAYER", {sprite("Late", 0, 0, 0)})})}});
  KappelLoader& loader = scene.load("layers.pkps", document);
  EXPECT_TRUE(scene.console.contains("just read a nil value from kpNodes"));
  EXPECT_EQ(loader.mainKPLayer()->kpUniqueName, "MAIN_LAYER");
  EXPECT_EQ(KPSettings::sharedInstance().allKPMainLayers.size(), 2u);
  EXPECT_EQ(scene.stage.numChildren(), 2u);
  // The loader is not told about this removal, so release() has to cope with a layer that no
  // longer exists and still empty the shared list.
  scene.stage.child(0).removeSelf();  // the game may drop a layer without its loader
  loader.release();
  EXPECT_TRUE(KPSettings::sharedInstance().allKPMainLayers.empty());
  EXPECT_EQ(scene.stage.numChildren(), 0u);
}

}  // namespace
