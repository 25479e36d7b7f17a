// Turning the cell turns gravity, not the bodies. Each shipped prison is loaded through the game's
// level loader; its characters must come to rest where they wake, and then, with gravity turned
// full circle both ways as quickly as a finger turns the cell, stay inside the cell's circle with
// their eyes on them: the walls hold and no body slips through a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "loader/nodes/sprite.h"
#include "platform/physics/physics.h"
#include "shipped_prisons.h"

namespace {

using prisons::LoadedPrison;

constexpr double cellRadius = 150, turningX = 128, turningY = 128;

struct Character {
  KPSprite* body;
  KPSprite* eye;
};

void setGravityForAngle(platform::PhysicsWorld& world, double degrees) {
  const double radians = degrees * std::numbers::pi / 180;
  world.setGravity({static_cast<float>(10 * std::sin(radians)), static_cast<float>(10 * std::cos(radians))});
}

class CellWalls : public ::testing::TestWithParam<std::string> {};

TEST_P(CellWalls, HoldTheCharactersWhileTheCellTurnsBothWays) {
  ContentScene scene;
  LoadedPrison prison(GetParam());
  ASSERT_TRUE(prison.loader->isLoaded());
  std::vector<Character> characters;
  for (auto [body, eye] : {std::pair{"Blob", "Hero_Lid_8"}, std::pair{"BrotherBlob", "Bros_Lid_8"}}) {
    KPSprite* b = prison.loader->spriteWithUniqueName(body);
    KPSprite* e = prison.loader->spriteWithUniqueName(eye);
    if (b && e) characters.push_back({b, e});
  }
  ASSERT_FALSE(characters.empty());
  platform::PhysicsWorld& world = scene.world;
  world.start(false);  // the game never lets its bodies sleep

  setGravityForAngle(world, 0);
  scene.runFrames(180);
  for (const Character& c : characters) {
    const platform::Vec2 v = world.linearVelocity(c.body->body());
    EXPECT_LT(std::hypot(v.x, v.y), 5) << c.body->uniqueName() << " is still moving three seconds after waking";
  }

  // Two turns clockwise at 3 degrees a frame, then two back at 2.
  std::vector<double> angles;
  for (int i = 1; i <= 240; ++i) angles.push_back(3.0 * i);
  for (int i = 1; i <= 360; ++i) angles.push_back(720.0 - 2.0 * i);
  std::vector<double> farthest(characters.size(), 0), eyeDrift(characters.size(), 0);
  for (double angle : angles) {
    setGravityForAngle(world, angle);
    scene.runFrames(1);
    for (std::size_t i = 0; i < characters.size(); ++i) {
      const platform::Vec2 p = world.pose(characters[i].body->body()).position;
      const platform::Vec2 e = world.pose(characters[i].eye->body()).position;
      farthest[i] = std::max(farthest[i], std::hypot(p.x - turningX, p.y - turningY));
      eyeDrift[i] = std::max(eyeDrift[i], static_cast<double>(std::hypot(e.x - p.x, e.y - p.y)));
    }
  }
  for (std::size_t i = 0; i < characters.size(); ++i) {
    EXPECT_LT(farthest[i], cellRadius) << characters[i].body->uniqueName() << " left the cell";
    EXPECT_LT(eyeDrift[i], 6) << characters[i].eye->uniqueName() << " came off its body";
  }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CellWalls);
INSTANTIATE_TEST_SUITE_P(Shipped, CellWalls, ::testing::ValuesIn(prisons::shippedLevels()), prisons::testName);

}  // namespace
