// Each first prison's route, walked by turning the cell alone: gravity follows a planned sequence
// of cell angles, and the character must reach the element that carries him on (the spiral, a
// portal, a force field, the battery). Where an element's effect belongs to play (a portal's
// carry, the battery opening its door) the route starts where that effect leaves the level.
// Routes that must not lead anywhere prove that the element is needed. A wall moved so that the
// way is blocked, a gap made too narrow, or a seam that lets a character past fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "loader/nodes/sprite.h"
#include "platform/physics/physics.h"
#include "shipped_prisons.h"

namespace {

using prisons::LoadedPrison;

struct Turn {
  double angle;       // degrees the cell is turned to, clockwise
  int frames;         // over this many frames, at an even pace
  bool held = false;  // a stillo press pins the character where the turn finds him
};

struct Route {
  const char* level;
  const char* character;
  const char* target;
  bool reaches;                     // false: the route must not lead there
  double reachX, reachY;            // centre offsets, across and along, within which the two touch
  std::vector<const char*> opened;  // sprites whose path has already run
  std::vector<Turn> turns;
  const char* from = nullptr;   // the character starts here instead of where he wakes,
  double fromX = 0, fromY = 0;  // at this offset, where an element's effect set him down
};

const std::vector<Turn> fullTurnsBothWays = {{0, 30}, {360, 240}, {-360, 480}, {0, 240}};

const Route routes[] = {
    // Over the pillar and down the funnel; lying still, he never gets there.
    {"Stillo_Lvl_W01_001.pkps",
     "Blob",
     "Spiral",
     true,
     20,
     20,
     {},
     {{0, 30}, {100, 50}, {180, 40}, {180, 60}, {90, 40}, {0, 60}, {0, 60}}},
    {"Stillo_Lvl_W01_001.pkps", "Blob", "Spiral", false, 20, 20, {}, {{0, 300}}},
    // Up to the portal under the ceiling; the bulkhead leaves no other way to the exit.
    {"Stillo_Lvl_W02_001.pkps",
     "Blob",
     "PortalIn",
     true,
     30,
     18,
     {},
     {{0, 30}, {100, 50}, {180, 40}, {200, 30}, {200, 90}}},
    {"Stillo_Lvl_W02_001.pkps", "Blob", "Spiral", false, 20, 20, {}, fullTurnsBothWays},
    // Set down above the twin portal while the cell is still upside down, he falls on into the cup.
    {"Stillo_Lvl_W02_001.pkps", "Blob", "Spiral", true, 20, 20, {}, {{180, 1}, {180, 90}}, "PortalOut", 0, -16},
    // Into the lifting field.
    {"Stillo_Lvl_W03_001.pkps", "Blob", "LiftField", true, 36, 90, {}, {{0, 30}, {20, 30}, {20, 90}}},
    // Lifted under the vault, at the top of his rise, he is tipped over onto the shelf and rolls
    // into the spiral.
    {"Stillo_Lvl_W03_001.pkps",
     "Blob",
     "Spiral",
     true,
     20,
     20,
     {},
     {{0, 1}, {60, 15}, {60, 60}, {0, 60}},
     "LiftField",
     0,
     -112},
    // Either brother climbs the post to the battery.
    {"Stillo_Lvl_W04_001.pkps", "Blob", "Battery", true, 22, 29, {}, {{0, 30}, {60, 40}, {120, 40}, {120, 90}}},
    {"Stillo_Lvl_W04_001.pkps",
     "BrotherBlob",
     "Battery",
     true,
     19,
     26,
     {},
     {{0, 30}, {-60, 40}, {-120, 40}, {-120, 90}}},
    // With the door open, both fall up into the alcove; while it is shut, neither gets in.
    {"Stillo_Lvl_W04_001.pkps", "Blob", "Spiral", true, 20, 20, {"AlcoveDoor"}, {{0, 30}, {180, 60}, {180, 120}}},
    {"Stillo_Lvl_W04_001.pkps",
     "BrotherBlob",
     "Spiral",
     true,
     17,
     17,
     {"AlcoveDoor"},
     {{0, 30}, {180, 60}, {180, 120}}},
    {"Stillo_Lvl_W04_001.pkps", "Blob", "Spiral", false, 20, 20, {}, fullTurnsBothWays},
    {"Stillo_Lvl_W04_001.pkps", "BrotherBlob", "Spiral", false, 17, 17, {}, fullTurnsBothWays},
    // Held in the ceiling's cradle while the cell turns back, he drops into the basin; turned back
    // without the press, slowly, at full speed or on round the other way, he never gets in.
    {"Stillo_Lvl_W01_002.pkps",
     "Blob",
     "Spiral",
     true,
     12,
     12,
     {},
     {{0, 30}, {180, 60}, {180, 180}, {0, 60, true}, {0, 90}}},
    {"Stillo_Lvl_W01_002.pkps",
     "Blob",
     "Spiral",
     false,
     12,
     12,
     {},
     {{0, 30}, {180, 60}, {180, 60}, {0, 90}, {0, 120}}},
    {"Stillo_Lvl_W01_002.pkps",
     "Blob",
     "Spiral",
     false,
     12,
     12,
     {},
     {{0, 30}, {180, 60}, {180, 60}, {0, 30}, {0, 120}}},
    {"Stillo_Lvl_W01_002.pkps",
     "Blob",
     "Spiral",
     false,
     12,
     12,
     {},
     {{0, 30}, {180, 60}, {180, 60}, {360, 30}, {360, 120}}},
    {"Stillo_Lvl_W01_002.pkps", "Blob", "Spiral", false, 12, 12, {}, fullTurnsBothWays},
    // With the gate lifted, a roll along the floor leads into the niche; while it is down, nothing does.
    {"Stillo_Lvl_W01_004.pkps", "Blob", "Spiral", true, 20, 20, {"Gate"}, {{0, 30}, {-90, 60}, {90, 90}, {90, 60}}},
    {"Stillo_Lvl_W01_004.pkps", "Blob", "Spiral", false, 20, 20, {}, fullTurnsBothWays},
    // Up the zigzag by rocking the cell; turned round and round either way he never gets there.
    {"Stillo_Lvl_W01_003.pkps",
     "Blob",
     "Spiral",
     true,
     20,
     20,
     {},
     {{0, 30}, {-270, 180}, {-270, 30}, {-90, 90}, {-90, 60}}},
    {"Stillo_Lvl_W01_003.pkps", "Blob", "Spiral", false, 20, 20, {}, {{0, 30}, {1440, 960}}},
    {"Stillo_Lvl_W01_003.pkps", "Blob", "Spiral", false, 20, 20, {}, {{0, 30}, {-1440, 960}}},
    // Turning by itself at half a degree a frame, the cell tumbles him round its walls for a minute
    // without reaching the cage; held in the alcove for half a turn, he falls in through its door.
    {"Stillo_Lvl_W01_005.pkps", "Blob", "Spiral", false, 20, 20, {}, {{1800, 3600}}},
    {"Stillo_Lvl_W01_005.pkps", "Blob", "Spiral", true, 20, 20, {}, {{90, 180}, {260, 340, true}, {400, 280}}},
};

void PrintTo(const Route& route, std::ostream* out) {
  *out << route.level << ": " << route.character << " to " << route.target;
}

void setGravityForAngle(platform::PhysicsWorld& world, double degrees) {
  const double radians = degrees * std::numbers::pi / 180;
  world.setGravity({static_cast<float>(10 * std::sin(radians)), static_cast<float>(10 * std::cos(radians))});
}

class TurningRoute : public ::testing::TestWithParam<Route> {};

TEST_P(TurningRoute, LeadsTheCharacterToItsTarget) {
  const Route& route = GetParam();
  ContentScene scene;
  LoadedPrison prison(route.level);
  ASSERT_TRUE(prison.loader->isLoaded());
  KPSprite* character = prison.loader->spriteWithUniqueName(route.character);
  KPSprite* target = prison.loader->spriteWithUniqueName(route.target);
  ASSERT_NE(character, nullptr);
  ASSERT_NE(target, nullptr);
  platform::PhysicsWorld& world = scene.world;
  KPSprite* eye =
      prison.loader->spriteWithUniqueName(route.character == std::string("Blob") ? "Hero_Lid_8" : "Bros_Lid_8");
  for (const char* name : route.opened) {
    KPSprite* door = prison.loader->spriteWithUniqueName(name);
    ASSERT_NE(door, nullptr) << name;
    door->startPathMovement();
  }
  if (route.from) {
    KPSprite* place = prison.loader->spriteWithUniqueName(route.from);
    ASSERT_NE(place, nullptr) << route.from;
    const platform::Vec2 start{static_cast<float>(place->x() + route.fromX),
                               static_cast<float>(place->y() + route.fromY)};
    for (KPSprite* sprite : {character, eye}) {
      world.setPose(sprite->body(), {start, 0});
      world.setLinearVelocity(sprite->body(), {0, 0});
    }
  }
  world.start(false);

  double angle = 0;
  bool reached = false;
  for (const Turn& turn : route.turns) {
    const double start = angle;
    const platform::Vec2 pin = world.pose(character->body()).position;
    for (int f = 1; f <= turn.frames; ++f) {
      angle = start + (turn.angle - start) * f / turn.frames;
      setGravityForAngle(world, angle);
      if (turn.held)
        for (KPSprite* sprite : {character, eye}) {
          world.setPose(sprite->body(), {pin, 0});
          world.setLinearVelocity(sprite->body(), {0, 0});
        }
      scene.runFrames(1);
      const platform::Vec2 c = world.pose(character->body()).position;
      reached = reached || (std::abs(c.x - target->x()) < route.reachX && std::abs(c.y - target->y()) < route.reachY);
    }
  }
  const platform::Vec2 end = world.pose(character->body()).position;
  EXPECT_EQ(reached, route.reaches) << route.character << (reached ? " reached " : " never reached ") << route.target
                                    << "; ends at " << end.x << ", " << end.y;
}

std::string routeName(const ::testing::TestParamInfo<Route>& info) {
  const std::string level = info.param.level;
  return level.substr(std::string("Stillo_Lvl_").size(), 7) + "_" + info.param.character +
         (info.param.reaches ? "_Reaches" : "_NeverReaches") + info.param.target +
         (info.param.opened.empty() ? "" : "Opened") + (info.param.from ? std::string("From") + info.param.from : "") +
         "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(FirstPrisons, TurningRoute, ::testing::ValuesIn(routes), routeName);

}  // namespace
