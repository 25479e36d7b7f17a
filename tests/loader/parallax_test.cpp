// Parallax nodes: screen numbers, continuous drift with wrap-around, ratios, pauses and
// position-following members.
#include <gtest/gtest.h>

#include "loader/nodes/parallax_node.h"
#include "loader/nodes/sprite.h"
#include "loader_scene.h"

namespace {

// `name` must be the UniqueName of a sprite in the same document. The ratios scale the node's
// movement per axis: 1 follows fully, 0.5 by half, 0 not at all.
PV member(const std::string& name, double rx, double ry) {
  return D({{"SpriteName", S(name)}, {"RatioX", R(rx)}, {"RatioY", R(ry)}});
}

PV parallax(bool continuous, int direction, double speed, std::vector<PV> members) {
  return D({{"UniqueName", S("Parallax_1")}, {"ContinuousScrolling", B(continuous)}, {"Direction", I(direction)},
            {"Speed", R(speed)}, {"Sprites", A(std::move(members))}});
}

// Two backgrounds of 320 points side by side (the test sheet's 32 point box scaled by 10).
struct Backdrop {
  // Declared first and therefore destroyed last: the scene's runtime holds a listener that writes
  // into movedBack.
  LoaderScene scene;
  KPParallaxNode* node = nullptr;
  KPSprite* first = nullptr;
  KPSprite* second = nullptr;
  std::vector<platform::ObjectHandle> movedBack;

  Backdrop(int direction, double speed) {
    KappelLoader& loader =
        scene.load("backdrop.pkps",
                   levelDocument({sprite("Back1", 35, 160, 240, {}, {{"Scale", P(10, 1)}}),
                                  sprite("Back2", 35, 480, 240, {}, {{"Scale", P(10, 1)}})},
                                 {}, {parallax(true, direction, speed, {member("Back1", 1, 0), member("Back2", 1, 0)})}));
    node = loader.parallaxWithUniqueName("Parallax_1");
    first = loader.spriteWithUniqueName("Back1");
    second = loader.spriteWithUniqueName("Back2");
    // Added after loading, so it records wraps caused by frames. It captures `this`, so a Backdrop
    // must not be copied or moved.
    scene.runtime.events().add(KPParallaxSpriteMovedBackNotification, [this](const platform::Event& event) {
      movedBack.push_back(std::get<platform::ObjectHandle>(event.userInfo->at("movedSprite")));
      return false;
    });
  }
};

TEST(KPParallaxNode, LeftwardMembersWrapToTheRightOfTheLastScreen) {
  Backdrop backdrop(KPParallaxNode::kTowardsLeft, 320);
  ASSERT_NE(backdrop.node, nullptr);
  EXPECT_EQ(backdrop.node->screenNumbers.right, 2);
  EXPECT_EQ(backdrop.node->screenNumbers.left, -1);
  EXPECT_EQ(backdrop.first->kpParallaxNode, backdrop.node);
  double before = backdrop.first->x();
  // At 320 points a second Back1 needs about 60 moving frames to leave the screen. The limit of 90
  // leaves room for the starting ticks and ends the loop if no wrap happens.
  for (int i = 0; i < 90 && backdrop.movedBack.empty(); ++i) {
    // The position from just before the frame has to be kept, because after the wrap x already
    // contains both the step and the jump.
    before = backdrop.first->x();
    backdrop.scene.runFrames(1);
  }
  ASSERT_EQ(backdrop.movedBack.size(), 1u);
  EXPECT_EQ(backdrop.movedBack[0], backdrop.first->handle());
  const double step = 320.0 / 60;
  // x is the centre, so adding half the width, 160, gives the right edge.
  EXPECT_LE(before - step + 160, 0 + 1e-9);  // its right edge had passed x = 0
  // The jump is two screens of 320, in addition to the normal step of that frame. Keeping the step
  // preserves the spacing between the two sprites.
  EXPECT_NEAR(backdrop.first->x(), before - step + 640, 1e-9);
}

TEST(KPParallaxNode, RightwardMemberPastTheScreenJumpsLeftAtOnce) {
  Backdrop backdrop(KPParallaxNode::kTowardsRight, 60);
  backdrop.scene.runFrames(3);  // two first ticks start the clock, the third moves
  ASSERT_EQ(backdrop.movedBack.size(), 1u);
  EXPECT_EQ(backdrop.movedBack[0], backdrop.second->handle());
  // 60 points a second is 1 point per frame. Back2 starts with its left edge at 320, already at
  // the screen's right border, so its first step takes it out: 480 + 1 - 640 = -159.
  EXPECT_NEAR(backdrop.second->x(), 480 + 1 - 640, 1e-9);
  EXPECT_NEAR(backdrop.first->x(), 161, 1e-9);
}

TEST(KPParallaxNode, VerticalNodesWrapByScreenHeights) {
  struct Case {
    int direction;
    // Moving down, Below starts beneath the 480 point screen and wraps on its first step. Moving
    // up, Top must first travel its full height of 480 points, about 60 frames, which the limit of
    // 70 below allows for.
    int wrappedIndex;     // which member wraps first
    // Two screens of 480 points, negative when the member returns to the top because y grows
    // downwards.
    double wrappedShift;  // by how much, apart from its own movement
  } cases[] = {{KPParallaxNode::kDownwards, 1, -960}, {KPParallaxNode::kUpwards, 0, 960}};
  for (const Case& c : cases) {
    LoaderScene scene;
    KappelLoader& loader = scene.load(
        "vertical.pkps",
        levelDocument({sprite("Top", 0, 160, 240, {}, {{"Scale", P(1, 15)}}),
                       sprite("Below", 0, 160, 720, {}, {{"Scale", P(1, 15)}})},
                      {}, {parallax(true, c.direction, 480, {member("Top", 0, 1), member("Below", 0, 1)})}));
    KPParallaxNode* node = loader.parallaxWithUniqueName("Parallax_1");
    EXPECT_EQ(node->screenNumbers.top, 2);
    EXPECT_EQ(node->screenNumbers.bottom, -1);
    KPSprite* members[] = {loader.spriteWithUniqueName("Top"), loader.spriteWithUniqueName("Below")};
    std::vector<platform::ObjectHandle> moved;
    scene.runtime.events().add(KPParallaxSpriteMovedBackNotification, [&](const platform::Event& event) {
      moved.push_back(std::get<platform::ObjectHandle>(event.userInfo->at("movedSprite")));
      return false;
    });
    double before = members[c.wrappedIndex]->y();
    for (int i = 0; i < 70 && moved.empty(); ++i) {
      before = members[c.wrappedIndex]->y();
      scene.runFrames(1);
    }
    ASSERT_EQ(moved.size(), 1u) << c.direction;
    EXPECT_EQ(moved[0], members[c.wrappedIndex]->handle());
    // 480 points a second over 60 frames is 8 points per frame.
    const double step = c.direction == KPParallaxNode::kDownwards ? 8 : -8;
    EXPECT_NEAR(members[c.wrappedIndex]->y(), before + step + c.wrappedShift, 1e-9) << c.direction;
    EXPECT_EQ(members[0]->x(), 160);  // a ratio of 0 on x keeps it there
  }
}

TEST(KPParallaxNode, RatiosSpeedsAndPauses) {
  LoaderScene scene;
  KappelLoader& loader = scene.load(
      "ratios.pkps", levelDocument({sprite("Cloud", 0, 100, 100)}, {},
                                   {parallax(true, KPParallaxNode::kTowardsRight, 100, {member("Cloud", 0.5, 0)})}));
  KPParallaxNode* node = loader.parallaxWithUniqueName("Parallax_1");
  KPSprite* cloud = loader.spriteWithUniqueName("Cloud");
  // The first two ticks only start the node's clock, so the measurement begins after them;
  // otherwise the 60 frames below would not be a full second of movement.
  scene.runFrames(2);
  const double start = cloud->x();
  scene.runFrames(60);
  // 100 points a second times the ratio 0.5 for one second.
  EXPECT_NEAR(cloud->x() - start, 50, 1e-6);
  EXPECT_EQ(cloud->y(), 100);

  node->setPaused(true);
  const double paused = cloud->x();
  // Two seconds of virtual time pass while paused. If the node kept its old time stamp, the first
  // tick after resuming would jump by 100 points.
  scene.runFrames(120);
  EXPECT_EQ(cloud->x(), paused);
  node->setPaused(false);
  scene.runFrames(1);
  EXPECT_NEAR(cloud->x() - paused, 50.0 / 60, 1e-6);  // one tick, not two seconds

  node->setSpeed(-5);
  // A negative speed is raised to 0 and does not reverse the direction, so the position is still
  // the one after the single tick above.
  EXPECT_EQ(node->speed, 0);
  scene.runFrames(10);
  EXPECT_NEAR(cloud->x() - paused, 50.0 / 60, 1e-6);
}

TEST(KPParallaxNode, FollowingMembersMoveByTheirShareOfEachChange) {
  LoaderScene scene;
  KappelLoader& loader =
      scene.load("follow.pkps", levelDocument({sprite("Hill", 0, 100, 100)}, {},
                                              {parallax(false, 0, 300, {member("Hill", 0.5, 1), member("Nobody", 1, 1)})}));
  KPParallaxNode* node = loader.parallaxWithUniqueName("Parallax_1");
  KPSprite* hill = loader.spriteWithUniqueName("Hill");
  EXPECT_EQ(node->spritesInNode(), (std::vector<KPSprite*>{hill}));
  // A node without continuous scrolling has a speed of 1, whatever the document (300 here) or
  // setSpeed() asks for.
  EXPECT_EQ(node->speed, 1);
  node->setSpeed(50);
  EXPECT_EQ(node->speed, 1);
  scene.runFrames(2);
  node->setPosition(10, 0);
  scene.runFrames(1);
  // The node moved by 10 and Hill follows with ratio 0.5: 100 + 5 = 105.
  EXPECT_EQ(hill->x(), 105);
  scene.runFrames(5);
  // Members react to changes of the position, not to the position itself, so further frames at the
  // same place add nothing.
  EXPECT_EQ(hill->x(), 105);
  // x stays at 10 and contributes no change, while y changes by -20 with ratio 1: 100 - 20 = 80.
  node->setPosition(10, -20);
  scene.runFrames(1);
  EXPECT_EQ(hill->y(), 80);

  node->removeChild(hill);
  EXPECT_TRUE(node->spritesInNode().empty());
  // A null child is reported on the console and otherwise ignored; a null dictionary below yields
  // no node at all.
  node->addChild(nullptr, {1, 1});
  EXPECT_TRUE(scene.console.contains("Argument must not be nil"));
  EXPECT_EQ(KPParallaxNode::parallaxWithDictionary(nullptr, &loader), nullptr);
  EXPECT_TRUE(scene.console.contains("ERROR: Invalid KPParallaxNode initialization!"));
}

}  // namespace
