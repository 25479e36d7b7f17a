// Hostile level documents (sizes and positions far beyond any level, or infinite): each loads
// with its console line, leaves out what it cannot use, and after 30 frames nothing on the
// display or in the physics world is other than a finite number. The files live in hostile/.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "loader/nodes/parallax_node_geometry.h"
#include "loader/nodes/sprite.h"
#include "loader_scene.h"

namespace {

// Read as binary so that the loader gets the file's exact bytes. A missing file gives empty text
// here instead of an error.
std::string hostile(const std::string& name) {
  std::ifstream in(std::string(STILLO_TEST_DIR) + "/loader/hostile/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Walks the display tree depth first; only groups have children. The assertion leaves just the
// current call, so a bad object skips its own children while its siblings are still checked.
void expectFiniteTree(const platform::DisplayObject& object, const std::string& file) {
  for (const double value : {object.x(), object.y(), object.rotation(), object.xScale(), object.yScale()})
    ASSERT_TRUE(std::isfinite(value)) << file;
  if (const auto* group = dynamic_cast<const platform::Group*>(&object))
    for (std::size_t i = 0; i < group->numChildren(); ++i) expectFiniteTree(group->child(i), file);
}

TEST(HostileDocuments, LeaveOutWhatIsNotANumberOrBeyondAnyLevel) {
  // The expected lines share their wording: shapes and curves end in the "points" text, sprites in
  // the one about position, scale or angle.
  const std::string shape = "ERROR: A shape of fixture ";
  const std::string tail = " is not a number or beyond 1000000 points and is left out.";
  const std::string sprite = " has a position, scale or angle that is not a number or beyond 1000000 and is left out.";
  struct Case {
    const char* file;
    std::string line;
  } cases[] = {
      {"body_rect_huge.pkps", shape + "Hull in sprite Crate" + tail},
      {"body_rect_infinite.pkps", shape + "Hull in sprite Crate" + tail},
      {"polygon_point_huge.pkps", shape + "Shard in sprite Shard" + tail},
      {"sprite_position_huge.pkps", "ERROR: Sprite Crate" + sprite},
      {"sprite_scale_infinite.pkps", "ERROR: Sprite Crate" + sprite},
      {"bezier_point_huge.pkps", "ERROR: A curve of bezier Ramp" + tail},
      {"parallax_position_huge.pkps", "ERROR: Sprite Cloud" + sprite},
  };
  for (const Case& c : cases) {
    LoaderScene scene;
    // The world is already running when the document loads, so a bad value that got into a body
    // would have 30 frames to spread to its position and rotation.
    scene.world.setGravity({0, 10});
    scene.world.start();
    KappelLoader& loader = scene.load(c.file, hostile(c.file));
    // One unusable part must not fail the whole document; only that part is left out.
    ASSERT_TRUE(loader.isLoaded()) << c.file;
    scene.runFrames(30);
    EXPECT_TRUE(scene.console.contains(c.line)) << c.file;
    expectFiniteTree(scene.stage, c.file);
    for (const KPSprite* s : loader.allSprites()) {
      // A sprite may have lost its only shape or never had a body, and then there is no pose to
      // ask for.
      if (s->body().isNull()) continue;
      const platform::BodyPose pose = scene.world.pose(s->body());
      EXPECT_TRUE(std::isfinite(pose.position.x) && std::isfinite(pose.position.y) && std::isfinite(pose.rotation))
          << c.file << ": " << s->kpUniqueName;
    }
  }
}

TEST(HostileDocuments, ParallaxScreenNumbersStayWithinReachForAnyPosition) {
  ParallaxScreenNumbers numbers;
  // Each value goes in with its negative, so both axes are pushed far out. Even the mildest, 4e9 /
  // 320 = 12.5 million screens, is over the limit of 1000000; adding the usual one further screen
  // gives 1000001. NaN must not disturb the range.
  for (const double far : {1e300, -1e300, double(INFINITY), double(NAN), 4e9}) numbers.include(far, -far, 320, 480);
  EXPECT_EQ(numbers.right, 1000001);
  EXPECT_EQ(numbers.left, -1000001);
  EXPECT_EQ(numbers.top, 1000001);
  EXPECT_EQ(numbers.bottom, -1000001);
}

}  // namespace
