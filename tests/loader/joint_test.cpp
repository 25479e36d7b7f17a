// Joints between sprites: anchors, scales, negated motors, halved limits and removal.
#include <gtest/gtest.h>

#include "loader/nodes/joint.h"
#include "loader/nodes/sprite.h"
#include "loader_scene.h"

namespace {

// Type 2 is a dynamic body, here with a single element.
PV body() { return boxBody(2, {{"part", 1}}); }

// The anchors (10, 5) and (-4, 2) are offsets from each sprite's centre, and the expected
// positions below are worked out from them. Entries in more are added to the defaults or replace
// them, as CenterOfMass does in one test.
PV joint(const std::string& name, int type, const std::string& a, const std::string& b,
         std::initializer_list<std::pair<std::string, PV>> more = {}) {
  return with(D({{"UniqueName", S(name)}, {"Tag", I(9)}, {"Type", I(type)}, {"ObjectA", S(a)}, {"ObjectB", S(b)},
                 {"AnchorA", P(10, 5)}, {"AnchorB", P(-4, 2)}, {"CenterOfMass", B(false)}}),
              more);
}

struct JointLevel {
  LoaderScene scene;
  KappelLoader* loader = nullptr;

  // The sprites stand at different places so that an anchor shows which one it came from. Flipped
  // and Doubled bring a mirrored and an uneven scale, and Bodiless has nothing a joint could hold
  // on to.
  explicit JointLevel(std::vector<PV> joints) {
    loader = &scene.load(
        "joints.pkps",
        levelDocument({sprite("A", 0, 100, 100, {{"PhysicProperties", body()}}),
                       sprite("B", 0, 200, 100, {{"PhysicProperties", body()}}),
                       sprite("C", 0, 300, 100, {{"PhysicProperties", body()}}),
                       sprite("Flipped", 0, 100, 300, {{"PhysicProperties", body()}}, {{"FlipX", B(true)}}),
                       sprite("Doubled", 0, 200, 300, {{"PhysicProperties", body()}}, {{"Scale", P(2, 3)}}),
                       sprite("Bodiless", 0, 300, 300)},
                      std::move(joints)));
  }
  // Neither the lookup nor the joint is checked, so this is only for joints that were really made.
  platform::JointInfo info(const std::string& name) const {
    return scene.world.jointInfo(loader->jointWithUniqueName(name)->physicsJoint);
  }
};

TEST(KPJoint, KindsGetTheirDocumentedSettings) {
  // Type 1 becomes a revolute joint, 2 a prismatic one and 5 a wheel.
  JointLevel level({joint("Hinge", 1, "A", "B",
                          {{"EnableMotor", B(true)}, {"MotorSpeed", R(2)}, {"MaxTorque", R(50)},
                           {"EnableLimit", B(true)}, {"LowerAngle", R(-30)}, {"UpperAngle", R(45)}}),
                    joint("Slider", 2, "A", "C",
                          {{"EnableMotor", B(true)}, {"MotorSpeed", R(-3)}, {"EnableLimit", B(true)},
                           {"LowerTranslation", R(-40)}, {"UpperTranslation", R(60)}, {"Axis", P(1, 0)}}),
                    joint("Wheel", 5, "B", "C", {{"MotorSpeed", R(4)}, {"Axis", P(0, 1)}})});
  const platform::JointInfo hinge = level.info("Hinge");
  EXPECT_EQ(hinge.kind, platform::JointKind::revolute);
  // Motor speeds change sign on the way in: 2 becomes -2 here, the slider's -3 becomes 3 and the
  // wheel's 4 becomes -4. The angle limits keep both sign and size.
  EXPECT_FLOAT_EQ(hinge.motorSpeed, -2);
  EXPECT_FLOAT_EQ(hinge.lower, -30);
  EXPECT_FLOAT_EQ(hinge.upper, 45);
  // Anchors are reported in world coordinates: sprite A at (100, 100) plus (10, 5).
  EXPECT_FLOAT_EQ(hinge.anchorA.x, 110);
  EXPECT_FLOAT_EQ(hinge.anchorA.y, 105);

  const platform::JointInfo slider = level.info("Slider");
  EXPECT_EQ(slider.kind, platform::JointKind::prismatic);
  EXPECT_FLOAT_EQ(slider.motorSpeed, 3);
  // Translation limits are halved, -40 to -20 and 60 to 30, unlike the hinge's angles.
  EXPECT_FLOAT_EQ(slider.lower, -20);
  EXPECT_FLOAT_EQ(slider.upper, 30);
  EXPECT_FLOAT_EQ(level.info("Wheel").motorSpeed, -4);
  EXPECT_EQ(level.loader->jointWithUniqueName("Wheel")->kpJointType, KPJointType::wheel);
}

TEST(KPJoint, AnchorsFollowTheSignedDocumentScale) {
  JointLevel level({joint("FromFlipped", 6, "Flipped", "A"), joint("FromDoubled", 0, "Doubled", "B"),
                    joint("Centred", 0, "Doubled", "C", {{"CenterOfMass", B(true)}})});
  // FlipX counts as an x scale of -1, so the offset of 10 goes to the left of the sprite, while y
  // stays 300 + 5.
  EXPECT_FLOAT_EQ(level.info("FromFlipped").anchorA.x, 100 - 10);
  EXPECT_FLOAT_EQ(level.info("FromFlipped").anchorA.y, 305);
  const platform::JointInfo doubled = level.info("FromDoubled");
  // The offset is scaled per axis: 200 + 2 x 10 = 220 and 300 + 3 x 5 = 315. Sprite B is unscaled,
  // so its side is 200 - 4 = 196 and 100 + 2 = 102.
  EXPECT_FLOAT_EQ(doubled.anchorA.x, 220);
  EXPECT_FLOAT_EQ(doubled.anchorA.y, 315);
  EXPECT_FLOAT_EQ(doubled.anchorB.x, 196);
  EXPECT_FLOAT_EQ(doubled.anchorB.y, 102);
  const platform::JointInfo centred = level.info("Centred");
  // With CenterOfMass set the anchor offsets are ignored and both ends sit on the sprites' own
  // positions.
  EXPECT_FLOAT_EQ(centred.anchorA.x, 200);
  EXPECT_FLOAT_EQ(centred.anchorA.y, 300);
  EXPECT_FLOAT_EQ(centred.anchorB.x, 300);
  EXPECT_FLOAT_EQ(centred.anchorB.y, 100);
}

TEST(KPJoint, DescriptionsThatJoinNothing) {
  // Five ways to end up without a joint: an unknown type, the gear type, one sprite at both ends,
  // a name that matches no sprite, and a sprite without a body.
  JointLevel level({joint("Seven", 7, "A", "B"), joint("Gear", 4, "A", "B"), joint("Same", 1, "A", "A"),
                    joint("Dangling", 1, "A", "Nobody"), joint("ToBodiless", 5, "A", "Bodiless")});
  EXPECT_TRUE(level.scene.console.contains("Unknown joint type 7 in Kappel file."));
  EXPECT_TRUE(level.scene.console.contains("ERROR: ObjectA equal ObjectB in joint creation - Box2D will assert."));
  for (const char* name : {"Seven", "Gear", "Same", "Dangling", "ToBodiless"}) {
    KPJoint* made = level.loader->jointWithUniqueName(name);
    ASSERT_NE(made, nullptr) << name;  // the loader keeps every record
    EXPECT_FALSE(made->hasPhysicsJoint()) << name;
    // Distance is also the value of a record that joins nothing, so the kind alone does not show
    // that a joint exists; hasPhysicsJoint() does.
    EXPECT_EQ(made->kpJointType, KPJointType::distance) << name;  // no kind without a joint
  }
  // Such records stay out of the sprites' own lists, which hold working joints only.
  EXPECT_TRUE(level.loader->spriteWithUniqueName("A")->jointsList().empty());
  // Without a dictionary no record is made at all, unlike the failed descriptions above.
  EXPECT_EQ(KPJoint::jointWithDictionary(nullptr, level.loader), nullptr);
  EXPECT_TRUE(level.scene.console.contains("ERROR: joint info dictionary is nil"));
}

TEST(KPJoint, RemovingASpriteRemovesItsJointsEverywhere) {
  JointLevel level({joint("AB", 1, "A", "B"), joint("AC", 6, "A", "C"), joint("BC", 6, "B", "C")});
  KPSprite* a = level.loader->spriteWithUniqueName("A");
  KPSprite* b = level.loader->spriteWithUniqueName("B");
  KPSprite* c = level.loader->spriteWithUniqueName("C");
  // The ids are copied before the release because the records holding them go away with the
  // sprite.
  const platform::JointId ab = a->jointWithUniqueName("AB")->physicsJoint;
  const platform::JointId ac = a->jointWithUniqueName("AC")->physicsJoint;
  ASSERT_EQ(a->jointsList().size(), 2u);
  EXPECT_EQ(level.loader->jointsWithTag(9).size(), 3u);

  // Releasing one end has to clear a joint from the world, from the other sprite's list and from
  // the loader. Only BC, which does not touch A, may remain.
  a->release();
  EXPECT_FALSE(level.scene.world.jointExists(ab));
  EXPECT_FALSE(level.scene.world.jointExists(ac));
  ASSERT_EQ(b->jointsList().size(), 1u);
  EXPECT_EQ(b->jointsList()[0]->kpUniqueName, "BC");
  EXPECT_EQ(c->jointsList().size(), 1u);
  EXPECT_EQ(level.loader->jointWithUniqueName("AB"), nullptr);
  EXPECT_EQ(level.loader->jointWithUniqueName("AC"), nullptr);
  EXPECT_EQ(level.loader->allJoints().size(), 1u);

  KPJoint* bc = b->jointWithUniqueName("BC");
  // Empties the log so that the message checked next can only come from the call below.
  level.scene.console.clear();
  // Doubled is not an end of BC, so the call must only report the error and leave the joint
  // attached.
  level.loader->spriteWithUniqueName("Doubled")->removeJoint(bc);
  EXPECT_TRUE(level.scene.console.contains(
      "ERROR: Trying to remove joint BC from sprite Doubled but this joint is not attached to this sprite."));
  EXPECT_EQ(b->jointsList().size(), 1u);
  // Removing the joint through either end takes it off both sprites and out of the loader.
  c->removeJoint(bc);
  EXPECT_TRUE(b->jointsList().empty());
  EXPECT_TRUE(c->jointsList().empty());
  EXPECT_TRUE(level.loader->allJoints().empty());
}

}  // namespace
