/*
 * Exercises the display tree: handles, child order, body links, listeners and measuring. Every
 * test builds its own root group on the stack, and a parent owns the objects added below it, so a
 * C++ reference dies with its object while a handle can still be asked and then resolves to null.
 * Child order is read back through x positions, which the helpers use as labels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/console.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"

using namespace platform;

namespace {

struct RecordingLink : BodyLink {
  int poseChanges = 0;
  int removals = 0;
  void displayPoseChanged(DisplayObject&) override { ++poseChanges; }
  void displayObjectRemoved(DisplayObject&) override { ++removals; }
};

// Labels each child by its x cut to an int, from index 0 (where toBack() puts an object) to the
// last index (where toFront() does).
std::vector<std::string> order(const Group& g) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < g.numChildren(); ++i) names.push_back(std::to_string(static_cast<int>(g.child(i).x())));
  return names;
}

// Gives each child its creation index as x, so its label stays the same when it is moved later.
Group& groupWithChildren(Group& parent, int count) {
  Group& g = parent.add<Group>();
  for (int i = 0; i < count; ++i) g.add<Rect>(1, 1).setX(i);
  return g;
}

}  // namespace

TEST(DisplayTree, RemovingAGroupMakesEveryHandleInItsSubtreeInert) {
  Group root;
  Group& outer = root.add<Group>();
  Group& inner = outer.add<Group>();
  Rect& leaf = inner.add<Rect>(4, 4);
  Rect& sibling = root.add<Rect>(4, 4);
  // Taken before the removal, because the references must not be used once the objects are gone.
  const ObjectHandle handles[] = {outer.handle(), inner.handle(), leaf.handle()};

  std::vector<ObjectHandle> announced;
  const ListenerId id = displayRemovals().add([&](const ObjectRemoval& r) {
    announced.push_back(r.object.handle());
    EXPECT_EQ(resolve(r.object.handle()), &r.object) << "still resolvable while announced";
    return false;
  });
  outer.removeSelf();
  // The listener captures a local vector by reference, so it has to go before the test returns.
  displayRemovals().remove(id);

  for (ObjectHandle h : handles) EXPECT_EQ(resolve(h), nullptr);
  EXPECT_EQ(announced, std::vector<ObjectHandle>(std::begin(handles), std::end(handles))) << "root of the subtree first";
  EXPECT_EQ(resolve(sibling.handle()), &sibling);
  EXPECT_EQ(root.numChildren(), 1u);
}

TEST(DisplayTree, InsertMovesReordersAndKeepsIdentity) {
  Group root;
  Group& a = groupWithChildren(root, 4);
  Group& b = root.add<Group>();
  DisplayObject& moved = a.child(1);
  const ObjectHandle handle = moved.handle();

  b.insert(moved);
  EXPECT_EQ(order(a), (std::vector<std::string>{"0", "2", "3"}));
  EXPECT_EQ(moved.parent(), &b);
  EXPECT_EQ(resolve(handle), &moved) << "moving is not removing";

  a.child(0).toFront();
  EXPECT_EQ(order(a), (std::vector<std::string>{"2", "3", "0"}));
  a.child(2).toBack();
  EXPECT_EQ(order(a), (std::vector<std::string>{"0", "2", "3"}));
  // {0, 2, 3}: the object labelled 3 leaves index 2 and lands at index 1, giving {0, 3, 2}.
  a.insert(1, a.child(2));  // within the same group
  EXPECT_EQ(order(a), (std::vector<std::string>{"0", "3", "2"}));
  a.insert(0, b.child(0));
  EXPECT_EQ(order(a), (std::vector<std::string>{"1", "0", "3", "2"}));
  // An index past the end is accepted; four children become five.
  a.insert(99, std::make_unique<Rect>(1, 1));
  EXPECT_EQ(a.numChildren(), 5u);
}

TEST(DisplayTree, AGroupCannotBeInsertedIntoItsOwnSubtree) {
  Group root;
  Group& outer = root.add<Group>();
  Group& inner = outer.add<Group>();
  ConsoleCapture console;
  // Accepting this would make a cycle; the call is refused with a console line and the tree stays
  // as it was.
  inner.insert(outer);
  EXPECT_EQ(console.lines(), std::vector<std::string>{"Cannot insert a group into itself or its own children"});
  EXPECT_EQ(outer.parent(), &root);
  EXPECT_EQ(inner.numChildren(), 0u);
}

TEST(DisplayTree, BodyLinkHearsCodeMovesButNotBodyPosesAndIsToldOfRemoval) {
  Group root;
  Rect& r = root.add<Rect>(2, 2);
  RecordingLink link;
  r.setBodyLink(&link);
  r.setX(3);
  r.setY(4);
  r.setRotation(30);
  // Counts as one change although it sets two coordinates, hence four in total.
  r.setPosition(1, 1);
  EXPECT_EQ(link.poseChanges, 4);
  // A pose coming from the body is not reported back to the link.
  r.setPoseFromBody(10, 20, 45);
  EXPECT_EQ(link.poseChanges, 4);
  EXPECT_DOUBLE_EQ(r.x(), 10);
  EXPECT_DOUBLE_EQ(r.rotation(), 45);
  root.removeAll();
  EXPECT_EQ(link.removals, 1);
}

TEST(DisplayTree, ObjectsMayRemoveThemselvesAndTheirParentFromTheirOwnListener) {
  Group root;
  Group& screen = root.add<Group>();
  Rect& button = screen.add<Rect>(10, 10);
  int calls = 0;
  button.addEventListener("tap", [&](const Event&) {
    ++calls;
    screen.removeSelf();  // destroys the dispatching object; must wait for the dispatch to end
    return true;
  });
  button.addEventListener("tap", [&](const Event&) { return ++calls, true; });
  const ObjectHandle h = button.handle();
  // Returning true from the first listener does not stop the second, so two calls are counted.
  EXPECT_TRUE(button.dispatchEvent(Event{"tap", h}));
  EXPECT_EQ(calls, 2) << "the dispatch in progress completes";
  EXPECT_EQ(resolve(h), nullptr);
  EXPECT_EQ(root.numChildren(), 0u);
}

TEST(DisplayTree, GroupsMeasureTheirTransformedChildrenAndShapesTheirAnchors) {
  Group root;
  Group& g = root.add<Group>();
  Rect& r = g.add<Rect>(10, 20);
  r.setPosition(100, 100);
  r.setRotation(90);
  Rect& topLeft = g.add<Rect>(4, 4);
  topLeft.setAnchor(0, 0);
  // The turned 10 x 20 rect spans 90..110 by 95..105 around its centre; joined with the 4 x 4 one
  // at the origin that makes 0..110 by 0..105.
  const LocalBox box = g.localBox();
  EXPECT_NEAR(box.left, 0, 1e-9);
  EXPECT_NEAR(box.top, 0, 1e-9);
  EXPECT_NEAR(box.right, 110, 1e-9);
  EXPECT_NEAR(box.bottom, 105, 1e-9);
  EXPECT_NEAR(r.width(), 10, 1e-9);
}
