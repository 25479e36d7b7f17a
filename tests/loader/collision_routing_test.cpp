// Contact routing by tag: which callback runs, who is spriteA, and which fixture was touched.
#include <gtest/gtest.h>

#include "loader/nodes/bezier.h"
#include "loader/nodes/sprite.h"
#include "loader_scene.h"

namespace {

// A hero (tag 1) whose body has two polygon elements from its first fixture and a box from its
// second, a spiral (tag 3) with one box, and boundary lines tagged 40 to 43.
struct RoutingLevel {
  // The scene owns the loader, and clearing scene.loaders destroys it together with its sprites.
  // The raw pointers below are good only until then.
  LoaderScene scene;
  KappelLoader* loader = nullptr;
  KPSprite* hero = nullptr;
  KPSprite* spiral = nullptr;
  // Both lists grow together, one entry per callback run; tests clear whichever one they are about
  // to read.
  std::vector<KPCollisionEvent> calls;
  std::vector<std::string> routes;

  RoutingLevel() {
    // Two triangles for the Shell fixture. Elements are numbered from 1 across all fixtures, so
    // Shell holds elements 1 and 2 and the Core box is element 3.
    const PV polygons = A({A({P(-16, -16), P(0, -16), P(0, 16)}), A({P(0, -16), P(16, -16), P(16, 16)})});
    const PV heroBody =
        D({{"Type", I(2)},
           {"GravityScale", R(1)},
           {"RV_ComplexShapes",
            A({D({{"Name", S("Shell")}, {"Tag", I(7)}, {"Density", R(1)}, {"Category", I(1)}, {"Mask", I(65535)},
                  {"Fixture", polygons}}),
               D({{"Name", S("Core")}, {"Tag", I(8)}, {"Density", R(1)}, {"Category", I(1)}, {"Mask", I(65535)},
                  {"KPWidth", R(8)}, {"KPHeight", R(8)}})})}});
    const PV walls = D({{"WBRect", Rect(0, 0, 320, 480)}, {"TagTop", I(40)}, {"TagLeft", I(41)},
                        {"TagRight", I(42)}, {"TagBottom", I(43)}, {"Mask", I(65535)}, {"Category", I(1)}});
    loader = &scene.load("routing.pkps",
                         levelDocument({sprite("Blob", 1, 100, 100, {{"PhysicProperties", heroBody}}),
                                        sprite("Spiral", 3, 100, 200, {{"PhysicProperties", boxBody(0, {{"s", 1}})}})},
                                       {}, {}, {{"WBInfo", walls}}));
    hero = loader->spriteWithUniqueName("Blob");
    spiral = loader->spriteWithUniqueName("Spiral");
    // Connects the loader to the world's contact signals. Routes may be registered before or after
    // this, but contacts reach them only while it is in force.
    loader->useKappelCollisionHandling();
  }

  // The callback keeps a pointer to this level, so the level must stay where it is and outlive
  // every contact sent to it.
  KPCollisionCallback record(std::string route) {
    return [this, route](const KPCollisionEvent& event) {
      calls.push_back(event);
      routes.push_back(route);
    };
  }

  // Sends a hand-made contact straight through the signal, without the physics world running. That
  // lets a test choose which object comes first, the phase and the touched element, which a
  // simulated contact would not guarantee.
  void emit(platform::Signal<platform::ContactEvent>& signal, platform::ContactPhase phase,
            const platform::DisplayObject& one, int element1, const platform::DisplayObject& two, int element2) {
    platform::ContactEvent contact;
    contact.phase = phase;
    contact.object1 = one.handle();
    contact.object2 = two.handle();
    contact.element1 = element1;
    contact.element2 = element2;
    signal.emit(contact);
  }
};

TEST(CollisionRouting, FirstTagIsAlwaysSpriteA) {
  RoutingLevel level;
  level.loader->registerBeginOrEndCollisionCallbackBetweenTags(HERO, SPIRAL, level.record("hero-spiral"));
  // The spiral is object1 here although the route names the hero first, so the event has to be
  // turned round before the callback sees it.
  level.emit(level.scene.world.collision, platform::ContactPhase::began, *level.spiral, 1, *level.hero, 3);
  level.emit(level.scene.world.collision, platform::ContactPhase::ended, *level.hero, 1, *level.spiral, 1);
  ASSERT_EQ(level.calls.size(), 2u);
  for (const KPCollisionEvent& event : level.calls) {
    EXPECT_EQ(event.spriteA, level.hero);
    EXPECT_EQ(event.spriteB, level.spiral);
    // The fixture data must swap along with the sprites: the spiral's element arrives as element1
    // in the first contact and as element2 in the second, yet its name is in the B fields both
    // times.
    EXPECT_EQ(event.kpFixtureNameB, "s");
  }
  EXPECT_EQ(level.calls[0].phase, "began");
  EXPECT_EQ(level.calls[1].phase, "ended");
}

TEST(CollisionRouting, FixtureRecordsNameTheTouchedElement) {
  RoutingLevel level;
  level.loader->registerBeginOrEndCollisionCallbackBetweenTags(HERO, 40, level.record("hero-top"));
  // Elements 1 and 2 come from Shell's triangles and 3 from Core. Element 9 belongs to no fixture,
  // so the record falls back to the sprite's unique name with id 0.
  struct Case {
    int element;
    const char* name;
    int id;
  } cases[] = {{1, "Shell", 7}, {2, "Shell", 7}, {3, "Core", 8}, {9, "Blob", 0}};
  // The first boundary line is the top one, tagged 40. It has no fixture records either, so it
  // reports its own name and id 0.
  const auto& top = level.loader->boundaryLines.at(0);
  for (const Case& c : cases) {
    level.calls.clear();
    level.emit(level.scene.world.collision, platform::ContactPhase::began, *level.hero, c.element,
               *platform::resolve(top.line), 1);
    // Guards the calls[0] reads below, as an empty list would make them undefined.
    ASSERT_EQ(level.calls.size(), 1u);
    EXPECT_EQ(level.calls[0].kpFixtureNameA, c.name) << c.element;
    EXPECT_EQ(level.calls[0].kpFixtureIdA, c.id) << c.element;
    EXPECT_EQ(level.calls[0].kpFixtureNameB, "KP_PHYSIC_BOUNDARIES_TOP");
    EXPECT_EQ(level.calls[0].kpFixtureIdB, 0);
  }
}

TEST(CollisionRouting, OneCallbackPerEventAndOnlyItsPhases) {
  RoutingLevel level;
  auto& world = level.scene.world;
  // Both orders are registered, and each contact runs just the route whose order matches its own.
  // The reversed route is not called as well, and the order of registration does not matter.
  level.loader->registerBeginOrEndCollisionCallbackBetweenTags(SPIRAL, HERO, level.record("3-1"));
  level.loader->registerBeginOrEndCollisionCallbackBetweenTags(HERO, SPIRAL, level.record("1-3"));
  level.emit(world.collision, platform::ContactPhase::began, *level.spiral, 1, *level.hero, 1);
  level.emit(world.collision, platform::ContactPhase::began, *level.hero, 1, *level.spiral, 1);
  EXPECT_EQ(level.routes, (std::vector<std::string>{"3-1", "1-3"}));
  EXPECT_EQ(level.calls[0].spriteA, level.spiral);

  level.routes.clear();
  // A contact without a phase on the begin/end signal runs no callback even though both routes are
  // registered.
  level.emit(world.collision, platform::ContactPhase::none, *level.hero, 1, *level.spiral, 1);
  EXPECT_TRUE(level.routes.empty());

  // With 1-3 cancelled, a hero-first contact falls back to the 3-1 route with its sides swapped.
  level.loader->cancelBeginOrEndCollisionCallbackBetweenTags(HERO, SPIRAL);
  level.emit(world.collision, platform::ContactPhase::began, *level.hero, 1, *level.spiral, 1);
  EXPECT_EQ(level.routes, (std::vector<std::string>{"3-1"}));
  level.loader->cancelBeginOrEndCollisionCallbackBetweenTags(SPIRAL, HERO);
  level.emit(world.collision, platform::ContactPhase::began, *level.hero, 1, *level.spiral, 1);
  // Still the one entry from before: with both orders cancelled the contact adds nothing.
  EXPECT_EQ(level.routes.size(), 1u);

  // Pre- and post-solve events have no phase and are routed by their own maps.
  level.routes.clear();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // the old spellings are what is tested
  // The old spellings must still register a working route besides logging the advice, which the
  // emits below confirm.
  level.loader->registerPreColisionCallbackBetweenTags(HERO, SPIRAL, level.record("pre"));
  level.loader->registerPostColisionCallbackBetweenTags(HERO, SPIRAL, level.record("post"));
#pragma GCC diagnostic pop
  EXPECT_TRUE(level.scene.console.contains(
      "registerPreColisionCallbackBetweenTags is DEPRECATED. Please use registerPreCollisionCallbackBetweenTags "
      "instead"));
  EXPECT_TRUE(level.scene.console.contains(
      "registerPostColisionCallbackBetweenTags is DEPRECATED. Please use registerPostCollisionCallbackBetweenTags "
      "instead"));
  level.emit(world.preCollision, platform::ContactPhase::none, *level.hero, 1, *level.spiral, 1);
  // Sent spiral first, so the post-solve map also has to find its route through the reversed pair.
  level.emit(world.postCollision, platform::ContactPhase::none, *level.spiral, 1, *level.hero, 1);
  // The begin/end routes were cancelled above, so this contact must add nothing; it would if the
  // three kinds shared one map.
  level.emit(world.collision, platform::ContactPhase::began, *level.hero, 1, *level.spiral, 1);
  EXPECT_EQ(level.routes, (std::vector<std::string>{"pre", "post"}));

  // The pre-solve route is still registered at this point. The count staying at 2 shows that the
  // signals were disconnected, not that a route was missing.
  level.loader->removeKappelCollisionHandling();
  level.emit(world.preCollision, platform::ContactPhase::none, *level.hero, 1, *level.spiral, 1);
  EXPECT_EQ(level.routes.size(), 2u);
}

TEST(CollisionRouting, RealContactsReachTheirRoute) {
  RoutingLevel level;
  // Positive y points down the screen, so the hero at y 100 falls towards the spiral at y 200. The
  // spiral is static and stays put.
  level.scene.world.setGravity({0, 10});
  level.scene.world.start();
  int began = 0;
  level.loader->registerBeginOrEndCollisionCallbackBetweenTags(HERO, SPIRAL, [&](const KPCollisionEvent& event) {
    // The comparison adds 1 for "began" and 0 for "ended", since the route delivers both phases.
    began += event.phase == "began";
    EXPECT_EQ(event.spriteA, level.hero);
  });
  level.scene.runFrames(120);
  EXPECT_GE(began, 1);  // one per touching pair of elements
}

TEST(CollisionRouting, ATaggedBezierFloorReachesItsRoute) {
  LoaderScene scene;
  // A straight, undrawn and static floor at y 150, lying under the sprite that starts at y 100.
  // Contacts depend on the body alone, so not being drawable makes no difference.
  const PV floor = D(
      {{"NodeType", S("KPBezier")},
       {"TextureProperties",
        D({{"UniqueName", S("Floor")}, {"Tag", I(12)}, {"IsSimpleLine", B(true)}, {"IsDrawable", B(false)},
           {"Curves", A({D({{"StartPoint", P(0, 150)}, {"StartControlPoint", P(0, 150)},
                             {"EndControlPoint", P(320, 150)}, {"EndPoint", P(320, 150)}})})}})},
       {"PhysicsProperties", D({{"Type", I(0)}, {"Category", I(1)}, {"Mask", I(65535)}})}});
  KappelLoader& loader = scene.load(
      "floor.pkps", levelDocument({sprite("Blob", HERO, 100, 100, {{"PhysicProperties", boxBody(2, {{"b", 1}})}}), floor}));
  loader.useKappelCollisionHandling();
  std::vector<KPCollisionEvent> calls;
  // Tag 12 is named first, so the bezier must arrive as spriteA whichever way round the physics
  // world reports the pair.
  loader.registerBeginOrEndCollisionCallbackBetweenTags(12, HERO, [&](const KPCollisionEvent& event) {
    calls.push_back(event);
  });
  scene.world.setGravity({0, 10});
  scene.world.start();
  scene.runFrames(120);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].phase, "began");
  EXPECT_EQ(calls[0].spriteA, loader.bezierWithUniqueName("Floor"));
  EXPECT_EQ(calls[0].spriteB, loader.spriteWithUniqueName("Blob"));
  // A bezier has no named fixtures, so its unique name and id 0 stand in, while the sprite still
  // reports its fixture "b".
  EXPECT_EQ(calls[0].kpFixtureNameA, "Floor");
  EXPECT_EQ(calls[0].kpFixtureIdA, 0);
  EXPECT_EQ(calls[0].kpFixtureNameB, "b");
}

TEST(CollisionRouting, CallbackMayCancelItsOwnRoute) {
  RoutingLevel level;
  int calls = 0;
  // The route is removed while its own callback is still running. Dispatch must therefore not
  // depend on the stored entry surviving the call, and the second contact must find no route.
  level.loader->registerBeginOrEndCollisionCallbackBetweenTags(HERO, SPIRAL, [&](const KPCollisionEvent&) {
    ++calls;
    level.loader->cancelBeginOrEndCollisionCallbackBetweenTags(HERO, SPIRAL);
  });
  level.emit(level.scene.world.collision, platform::ContactPhase::began, *level.hero, 1, *level.spiral, 1);
  level.emit(level.scene.world.collision, platform::ContactPhase::began, *level.hero, 1, *level.spiral, 1);
  EXPECT_EQ(calls, 1);
}

TEST(CollisionRouting, ADestroyedLoaderHearsNothing) {
  RoutingLevel level;
  int calls = 0;
  level.loader->registerBeginOrEndCollisionCallbackBetweenTags(HERO, SPIRAL, [&](const KPCollisionEvent&) { ++calls; });
  // The contact is filled in by hand because the handles have to be taken while the sprites exist;
  // emit() on the level would read them after the loader is gone.
  platform::ContactEvent contact;
  contact.phase = platform::ContactPhase::began;
  contact.object1 = level.hero->handle();
  contact.object2 = level.spiral->handle();
  level.scene.loaders.clear();
  level.scene.world.collision.emit(contact);
  EXPECT_EQ(calls, 0);
  // The loader must also have taken its listeners off the signal, not just ignored the contact.
  EXPECT_TRUE(level.scene.world.collision.empty());
}

}  // namespace
