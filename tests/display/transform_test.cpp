/*
 * Checks how nested groups, flips, turns and a snapshot map points between an object's own
 * coordinates and content coordinates, and how alpha and visibility decide whether an object is
 * shown. Placements of nested objects are worked out by hand and tried in both directions, so a
 * forward map and an inverse that disagree fail. Points are compared through expectNear, because a
 * quarter turn leaves rounding errors that exact equality would reject.
 */
#include <gtest/gtest.h>

#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/display/snapshot.h"

using namespace platform;

namespace {

void expectNear(Point a, Point b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
}

}  // namespace

TEST(Transform, LocalAndContentPointsConvertThroughNestedTransforms) {
  struct Case {
    double x, y, rotation, sx, sy;  // the inner group; the outer is moved by (100, 50) and scaled 2
    Point local, content;
  };
  // Scale comes first, then the turn, the move and the outer group. In the last row (3, 0) flips
  // to (-3, 0), turns to (0, 3), moves to (5, 8) and ends at (100 + 2 * 5, 50 + 2 * 8) = (110,
  // 66).
  const Case cases[] = {
      {0, 0, 0, 1, 1, {1, 1}, {102, 52}},
      {10, 0, 90, 1, 1, {1, 0}, {120, 52}},   // clockwise on screen: +x turns to +y
      {0, 0, 180, 1, 0.5, {2, 2}, {96, 48}},
      {5, 5, -90, -1, 1, {3, 0}, {110, 66}},  // a flip and a turn
  };
  for (const Case& c : cases) {
    Group root;
    Group& outer = root.add<Group>();
    outer.setPosition(100, 50);
    outer.setScale(2, 2);
    Group& inner = outer.add<Group>();
    inner.setPosition(c.x, c.y);
    inner.setRotation(c.rotation);
    inner.setScale(c.sx, c.sy);
    expectNear(inner.localToContent(c.local), c.content);
    expectNear(inner.contentToLocal(c.content), c.local);
  }
}

TEST(Transform, ComposedAffinesApplyTheInnerOneFirst) {
  const Affine turn = Affine::place(0, 0, 90, 1, 1);
  const Affine move = Affine::translation(10, 0);
  expectNear((move * turn).apply({1, 0}), {10, 1});
  expectNear((turn * move).apply({1, 0}), {0, 11});
  expectNear((turn * turn.inverted()).apply({3, 4}), {3, 4});
}

TEST(Transform, AlphaIsClampedAndHiddenMeansInvisibleOrTransparent) {
  Rect r(1, 1);
  r.setAlpha(1.5);
  EXPECT_DOUBLE_EQ(r.alpha(), 1);
  r.setAlpha(-1);
  EXPECT_DOUBLE_EQ(r.alpha(), 0);
  EXPECT_FALSE(r.isShown());
  r.setAlpha(0.3);
  EXPECT_TRUE(r.isShown());
  r.setVisible(false);
  EXPECT_FALSE(r.isShown());
}

TEST(Transform, SnapshotContentsConvertThroughTheSnapshotFromItsCentre) {
  Group root;
  Group& layer = root.add<Group>();
  layer.setPosition(10, 0);
  Snapshot& snap = layer.add<Snapshot>(40, 20);
  snap.setAnchor(0, 0);
  snap.setPosition(100, 100);
  Rect& inside = snap.group().add<Rect>(2, 2);
  inside.setPosition(5, 5);
  // The middle of the 40 x 20 snapshot lies at (10 + 100 + 20, 100 + 10) = (130, 110), and the
  // rectangle is 5 further each way.
  expectNear(inside.localToContent({0, 0}), {135, 115});
  expectNear(inside.contentToLocal({135, 115}), {0, 0});
}
