// Path movement: segment timing, ends, cyclic reversal, pauses, relative movement, headings,
// the setters' messages, and paths too short or too flat to give a direction.
#include <gtest/gtest.h>

#include <cmath>

#include "loader/kp_layer.h"
#include "loader/nodes/path_node.h"
#include "loader/nodes/sprite.h"
#include "loader_scene.h"

namespace {

// Drives the movement of sprites along paths frame by frame and checks their position, rotation,
// events and messages. PathLevel loads one document with a straight path and a sprite bound to it
// by the path's unique name, then hooks the sprite's observers so that events land in a list with
// their time. The tests run frames on that scene and read the sprite back. The cases that need
// several documents, a missing path or a hand-made path node build a LoaderScene themselves.
const std::vector<std::pair<double, double>> kFivePoints{{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}};

// Starts from the default properties for the named path and lays the overrides on top, so a test
// names just the settings it depends on.
PV settings(const std::string& path, std::initializer_list<std::pair<std::string, PV>> overrides) {
  return with(pathProperties(path, true), overrides);
}

// The observers hold a pointer to this object, so it must stay where it was constructed while the
// scene runs: don't copy or move it.
struct PathLevel {
  LoaderScene scene;
  KappelLoader* loader = nullptr;
  KPSprite* runner = nullptr;
  std::vector<std::pair<std::string, double>> events;  // per-sprite events with their time

  // The path and the sprite go into one document because the sprite finds its path by unique name
  // while loading. The observers are attached after the load, so events sent before that are not
  // in the list. x and y matter for relative movement; otherwise the sprite is put on the path's
  // first point.
  PathLevel(std::vector<std::pair<double, double>> points, PV pathSettings, double x = 50, double y = 50) {
    loader = &scene.load("path.pkps", levelDocument({straightPath("Track", std::move(points)),
                                                     sprite("Runner", 0, x, y, {{"PathProperties", pathSettings}})}));
    runner = loader->spriteWithUniqueName("Runner");
    runner->setPathMovementHasEndedObserver([this](const platform::Event&) {
      events.push_back({"ended", scene.nowMs()});
      return false;
    });
    runner->setAPathmovementHasChangedPointObserver([this](const platform::Event&) {
      events.push_back({"point", scene.nowMs()});
      return false;
    });
  }
  // Adds the bool of each comparison as 0 or 1, so an event that never came gives 0.
  int count(const std::string& name) const {
    int n = 0;
    for (const auto& e : events) n += e.first == name;
    return n;
  }
};

TEST(PathMovement, EverySegmentTakesItsShareOfTheSpeed) {
  PathLevel level(kFivePoints, settings("Track", {{"PathSpeed", R(2)}, {"PathIsCyclic", B(false)}}));
  // PathSpeed is the time for the whole path, shared equally by the segments: 2 s over four
  // segments gives 0.5 s each.
  EXPECT_DOUBLE_EQ(level.runner->kpPathNode->interval, 0.5);
  EXPECT_EQ(level.runner->x(), 0);  // not relative: the sprite starts on the first point
  level.scene.runFrames(16);        // a quarter second after the first tick
  // The sprite covers 400 units in 2 s, about 3.3 a tick, so two ticks are 6.7 and fit within 7.
  EXPECT_NEAR(level.runner->x(), 50, 7);  // to within two ticks
  level.scene.runFrames(150);
  std::vector<double> points;
  for (const auto& [name, ms] : level.events)
    if (name == "point") points.push_back(ms);
  // Five points make four segments, and an event comes at the end of each; the start point adds
  // none. The ASSERT stops the test before the gaps are measured on a wrong count.
  ASSERT_EQ(points.size(), 4u);
  // One frame lasts 16.7 ms, so 17 lets an event fall one frame early or late.
  for (std::size_t i = 1; i < points.size(); ++i) EXPECT_NEAR(points[i] - points[i - 1], 500, 17);
}

TEST(PathMovement, APathThatIsNotCyclicEndsOnceAndPauses) {
  PathLevel level(kFivePoints, settings("Track", {{"PathIsCyclic", B(false)}}));
  level.scene.runFrames(120);
  EXPECT_EQ(level.count("ended"), 1);
  EXPECT_TRUE(level.runner->isPathMovementPaused());
  EXPECT_NEAR(level.runner->x(), 400, 1e-9);
  // The current point counts from 1, so 5 is the last of the five points and a restart goes back
  // to 1.
  EXPECT_EQ(level.runner->pathMovementCurrentPoint(), 5);
  // Starting lifts the pause but leaves the position at the end of the path, which is why a second
  // "ended" follows within two frames. Only the restart below rewinds.
  level.runner->startPathMovement();  // not restarted: it ends again at once
  level.scene.runFrames(2);
  EXPECT_EQ(level.count("ended"), 2);
  level.runner->restartPathMovement();
  EXPECT_EQ(level.runner->pathMovementCurrentPoint(), 1);
}

TEST(PathMovement, CyclicPathTravelsBackMirrored) {
  PathLevel level(kFivePoints, settings("Track", {{"PathFlipX", B(true)}}));
  double furthest = 0, largestStep = 0;
  bool cameBack = false;
  // One second takes the sprite to the far end, so 100 frames cover the way out and about two
  // thirds of the way back. Single frames are needed to see the largest step.
  for (int i = 0; i < 100; ++i) {
    const double before = level.runner->x();
    level.scene.runFrames(1);
    largestStep = std::max(largestStep, std::abs(level.runner->x() - before));
    furthest = std::max(furthest, level.runner->x());
    // The first condition makes sure that the sprite has been at the far end, since x is also
    // below 300 on the way out.
    if (furthest > 399 && level.runner->x() < 300) cameBack = true;
  }
  EXPECT_NEAR(furthest, 400, 1e-9);
  EXPECT_TRUE(cameBack);
  // 400 units in 60 frames is 6.67 a frame; a jump from one end to the other would show as a step
  // of 400.
  EXPECT_LT(largestStep, 400.0 / 60 + 0.1);  // travelled back, never jumped
  EXPECT_EQ(level.runner->xScale(), -1);
  EXPECT_FALSE(level.runner->isPathMovementPaused());
  level.scene.runFrames(40);  // back at the start: mirrored again and on its way out
  // After 140 frames the sprite has reached both ends once, at about 60 and 120 frames. Two flips
  // bring xScale back to 1.
  EXPECT_EQ(level.count("ended"), 2);
  EXPECT_EQ(level.runner->xScale(), 1);
}

TEST(PathMovement, RestartAtTheOtherEndJumpsBack) {
  PathLevel level({{0, 0}, {100, 0}}, settings("Track", {{"PathOtherEnd", B(true)}}));
  std::vector<double> xs;
  // The run takes 60 frames, so 75 leave room for the jump and the start of the second run.
  for (int i = 0; i < 75; ++i) {
    level.scene.runFrames(1);
    xs.push_back(level.runner->x());
  }
  EXPECT_GE(level.count("ended"), 1);
  bool jumped = false;
  // The sprite moves 1.67 a frame, so below 2 accepts a frame that jumps and also takes one step.
  // A sprite travelling back would need many frames from 99 to 2 and never match.
  for (std::size_t i = 1; i < xs.size(); ++i) jumped |= xs[i - 1] > 99 && xs[i] < 2;
  EXPECT_TRUE(jumped);
}

TEST(PathMovement, PausingDoesNotAdvanceTheSprite) {
  PathLevel level(kFivePoints, settings("Track", {{"PathSpeed", R(4)}}));
  level.scene.runFrames(20);
  level.runner->pausePathMovement();
  const double x = level.runner->x();
  // 180 frames are three seconds. At 100 units a second, a clock that kept counting through the
  // pause would throw the sprite 300 units ahead at the start below.
  level.scene.runFrames(180);
  EXPECT_EQ(level.runner->x(), x);
  level.runner->startPathMovement();
  double previous = x;
  for (int tick = 1; tick <= 3; ++tick) {  // each tick one step (1.7), never the three seconds paused
    level.scene.runFrames(1);
    // The limit of 2 lets one step of 1.67 pass but not two, which would be 3.33.
    EXPECT_NEAR(level.runner->x(), previous, 2) << "tick " << tick;
    previous = level.runner->x();
  }
}

TEST(PathMovement, RelativeMovementStartsWhereTheSpriteStands) {
  PathLevel level({{0, 0}, {100, 0}}, settings("Track", {{"PathMoveDelta", B(true)}, {"PathIsCyclic", B(false)}}),
                  50, 70);
  EXPECT_EQ(level.runner->x(), 50);
  EXPECT_TRUE(level.runner->pathMovementRelative());
  level.scene.runFrames(90);
  // The points act as offsets from the sprite's own place: 50 + 100 = 150, while y stays at 70
  // because the path is flat.
  EXPECT_NEAR(level.runner->x(), 150, 1e-9);
  EXPECT_NEAR(level.runner->y(), 70, 1e-9);
}

TEST(PathMovement, StartingAtTheLastPointTravelsBackFromThere) {
  for (bool relative : {false, true}) {
    PathLevel level({{0, 0}, {100, 0}},
                    settings("Track", {{"PathStartPoint", I(1)}, {"PathIsCyclic", B(false)},
                                       {"PathMoveDelta", B(relative)}}),
                    250, 50);
    const double start = level.runner->x();
    // Without relative movement the sprite is put on the path's last point, 100. With it, the
    // sprite keeps its own 250 and the reversed path leads it down to 150.
    EXPECT_EQ(start, relative ? 250 : 100);
    double highest = start;
    for (int i = 0; i < 90; ++i) {
      level.scene.runFrames(1);
      highest = std::max(highest, level.runner->x());
    }
    EXPECT_EQ(highest, start) << relative;  // never jumps past its start
    EXPECT_NEAR(level.runner->x(), start - 100, 1e-9) << relative;
  }
}

TEST(PathMovement, OrientationTurnsAlongSegmentsAndKeepsItOverEqualPoints) {
  // The second and third points are equal, so the middle segment has no direction to take an angle
  // from. The rotation of the segment before must hold there.
  PathLevel level({{0, 0}, {0, 100}, {0, 100}, {100, 100}},
                  settings("Track", {{"PathOrientation", I(1)}, {"PathIsCyclic", B(false)}}));
  std::vector<double> rotations;
  for (int i = 0; i < 80; ++i) {
    level.scene.runFrames(1);
    ASSERT_FALSE(std::isnan(level.runner->rotation()));
    // Stores a rotation just when it changes, so the list shows the order of headings and not the
    // frames spent on each. A brief wrong angle at the equal points would appear as an extra
    // entry.
    if (rotations.empty() || rotations.back() != level.runner->rotation()) rotations.push_back(level.runner->rotation());
  }
  EXPECT_EQ(rotations, (std::vector<double>{-90, 0}));
}

TEST(PathMovement, TooShortPathsEndAtOnceWhereTheSpriteStands) {
  // A path with one point has zero segments and an empty one has no point to stand on, so neither
  // the speed nor a position can be worked out in the usual way.
  for (std::size_t pointCount : {0u, 1u}) {
    LoaderScene scene;
    KappelLoader& loader = scene.load("short.pkps", levelDocument({sprite("Lone", 0, 30, 40)}));
    KPSprite* lone = loader.spriteWithUniqueName("Lone");
    // The point lies away from the sprite's 30, 40, so a sprite wrongly moved onto the path would
    // show.
    std::vector<BezierPoint> points(pointCount, BezierPoint{5, 5});
    lone->kpPathNode = KPPathNode::create(points, lone);
    lone->kpPathNode->setSpeed(1);
    lone->kpPathNode->setMoveUsingDelta(true);
    int ended = 0;
    lone->setPathMovementHasEndedObserver([&](const platform::Event&) { return ++ended, false; });
    scene.runFrames(30);
    EXPECT_EQ(ended, 1) << pointCount;
    EXPECT_TRUE(lone->isPathMovementPaused());
    EXPECT_EQ(lone->x(), 30);
    EXPECT_EQ(lone->y(), 40);
    EXPECT_TRUE(std::isfinite(lone->kpPathNode->interval));
  }
}

TEST(PathMovement, SettersCheckTheirValues) {
  PathLevel level(kFivePoints, settings("Track", {{"PathOrientation", I(2)}}));
  KPSprite& runner = *level.runner;
  // A refused value logs a message and leaves the old one in place, here the 2 from the settings.
  runner.setPathMovementOrientation(3);
  EXPECT_TRUE(level.scene.console.contains(
      "ERROR: Path movement orientation can only be 0 - no orientation 1 - x orientation, 2 - y orientation: Yours "
      "is: 3"));
  EXPECT_EQ(runner.pathMovementOrientation(), 2);
  runner.setPathMovementStartPoint(2);
  EXPECT_TRUE(level.scene.console.contains("Valid start path movement points are 0 and 1"));
  EXPECT_EQ(runner.pathMovementStartPoint(), 0);
  runner.setPathMovementStartPoint(1);
  // Choosing the last point as the start reverses the stored list, so its front is now the old
  // end.
  EXPECT_EQ(runner.kpPathNode->pathPoints.front(), (BezierPoint{400, 0}));
  runner.setPathMovementSpeed(8);
  // The new speed is shared out at once: 8 s over four segments is 2 s each.
  EXPECT_DOUBLE_EQ(runner.kpPathNode->interval, 2);
  EXPECT_EQ(runner.pathUniqueName(), "Track");

  runner.stopPathMovement();
  // With no path left the getters answer with fixed values, an empty name, -1 or 0, and the sprite
  // counts as paused.
  EXPECT_EQ(runner.pathUniqueName(), "");
  EXPECT_EQ(runner.pathMovementCurrentPoint(), -1);
  EXPECT_EQ(runner.pathMovementStartPoint(), -1);
  EXPECT_EQ(runner.pathMovementOrientation(), -1);
  EXPECT_EQ(runner.pathMovementSpeed(), 0);
  EXPECT_TRUE(runner.isPathMovementPaused());
}

TEST(PathMovement, PathsAreFoundInEveryLoadedDocumentInOrder) {
  LoaderScene scene;
  // Both documents have a path of the same name but with different points, so the first point
  // tells which one the follower got. The earlier document wins, even over the follower's own.
  scene.load("first.pkps", levelDocument({straightPath("Shared", {{0, 0}, {10, 0}})}));
  KappelLoader& second = scene.load(
      "second.pkps",
      levelDocument({straightPath("Shared", {{500, 500}, {600, 500}}),
                     sprite("Follower", 0, 0, 0, {{"PathProperties", settings("Shared", {})}}),
                     sprite("Lost", 0, 7, 8, {{"PathProperties", settings("Nowhere", {})}})}));
  KPSprite* follower = second.spriteWithUniqueName("Follower");
  ASSERT_NE(follower->kpPathNode, nullptr);
  EXPECT_EQ(follower->kpPathNode->pathPoints.front(), (BezierPoint{0, 0}));
  KPSprite* lost = second.spriteWithUniqueName("Lost");
  EXPECT_TRUE(scene.console.contains(
      "UniqueName Nowhere for path is not valid. Path movement is ignored on sprite Lost"));
  scene.runFrames(10);
  EXPECT_EQ(lost->x(), 7);
  // An unknown path name costs the sprite just its movement: it still loads, stays at its place
  // and has no path node.
  EXPECT_EQ(lost->kpPathNode, nullptr);
}

TEST(PathMovement, AMainLayerTheGameRemovedIsNoLongerSearched) {
  LoaderScene scene;
  KappelLoader& first = scene.load("first.pkps", levelDocument({straightPath("Shared", {{0, 0}, {10, 0}})}));
  // The loader object lives on, so the search must cope with a loader whose main layer is null and
  // pass on to the next document. The follower then gets 500, 500 from its own.
  first.mainKPLayer()->removeSelf();  // the game drops the layer and keeps the loader
  EXPECT_EQ(first.mainKPLayer(), nullptr);
  EXPECT_EQ(first.bezierWithUniqueName("Shared"), nullptr);
  KappelLoader& second = scene.load(
      "second.pkps", levelDocument({straightPath("Shared", {{500, 500}, {600, 500}}),
                                    sprite("Follower", 0, 0, 0, {{"PathProperties", settings("Shared", {})}})}));
  KPSprite* follower = second.spriteWithUniqueName("Follower");
  ASSERT_NE(follower->kpPathNode, nullptr);
  EXPECT_EQ(follower->kpPathNode->pathPoints.front(), (BezierPoint{500, 500}));
}

}  // namespace
