// Element property records: which classes exist, their defaults, and filling them.
#include <gtest/gtest.h>

#include "fixture_path.h"
#include "loader/kp_custom_class.h"
#include "loader/kp_dictionary.h"
#include "platform/runtime/console.h"

namespace {

using Lines = std::vector<std::string>;

// GoogleTest makes a new fixture object for each test, so every test reads the document again and
// starts with an empty last_.
class Records : public testing::Test {
 protected:
  // Makes the record for a node, checks its class name and returns it as the wanted type, or null
  // when the record is missing or of another type; callers assert on that. The pointer refers to
  // the record held in last_, so it is good only until the next call replaces it.
  template <class Record>
  Record* attached(const char* node, std::string expectedClass) {
    last_ = kp_customClassFromDescription(*document_->dictForKey(node));
    EXPECT_EQ(last_.className, expectedClass);
    return dynamic_cast<Record*>(last_.record.get());
  }

  std::unique_ptr<KPDictionary> document_ = readFixture("records.pkps");
  KPAttachedClass last_;
};

TEST_F(Records, EveryClassIsMadeByItsExactName) {
  // Each name must come back from className of the record it made, which ties the lookup table to
  // the classes themselves.
  for (const char* name : {"KPLevelParameter", "KPTrapButton", "KPLaserParameter", "KPMassiveGhost", "KPForceField",
                           "KPTargetPortal", "KPLiquidFun", "KPBarrelButton"}) {
    const auto record = kp_customClassInstanceWithName(name);
    ASSERT_NE(record, nullptr) << name;
    EXPECT_EQ(record->className(), name);
  }
  // Near misses get nothing: a different letter case and a leading space both fail, so names are
  // neither folded nor trimmed.
  for (const char* name : {"", "KPTrapbutton", "KPSprite", " KPLiquidFun"})
    EXPECT_EQ(kp_customClassInstanceWithName(name), nullptr) << name;
}

TEST_F(Records, NodesWithoutAKnownClassGetNoRecord) {
  platform::ConsoleCapture console;
  // A node without a usable class is an ordinary case: it gives a null record and, as the console
  // check shows, no message.
  for (const char* node : {"Unknown", "NoName", "Plain"}) {
    const KPAttachedClass attached = kp_customClassFromDescription(*document_->dictForKey(node));
    EXPECT_EQ(attached.record, nullptr) << node;
    EXPECT_EQ(attached.className, "") << node;
  }
  EXPECT_TRUE(console.lines().empty());
}

TEST_F(Records, MissingPropertiesKeepTheirDefaultsAndListsAreNotShared) {
  platform::ConsoleCapture console;
  auto* first = attached<KPTrapButton>("OnlyForHero", "KPTrapButton");
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->forHero);
  EXPECT_FALSE(first->forBrother);
  EXPECT_FALSE(first->isPressed);
  EXPECT_EQ(first->setAutoRotation, 0);
  // Pointers to the members let one loop check all seven lists of this record. None of them is
  // named by the node, and each must be empty, not filled from elsewhere.
  for (const KPNameList* list : {&first->pathStartSprites, &first->pathPauseSprites, &first->resetTrapButtons,
                                 &first->setTrapButtons, &first->laserStart, &first->laserStop, &first->turn180})
    EXPECT_TRUE(list->empty());
  EXPECT_TRUE(console.lines().empty());

  // Made by a direct call because attached() would replace last_, and with it the record that
  // "first" points to. Both records are alive when the name is added, so a list shared between
  // them would show it in the second.
  const auto second = kp_customClassFromDescription(*document_->dictForKey("OnlyForHero"));
  first->setTrapButtons.push_back("Trap_1");
  EXPECT_TRUE(dynamic_cast<KPTrapButton&>(*second.record).setTrapButtons.empty());
}

TEST_F(Records, ListsComeFromTheInnerArrayInOrder) {
  auto* button = attached<KPTrapButton>("SetsThree", "KPTrapButton");
  ASSERT_NE(button, nullptr);
  // The names are not in alphabetical order, so a reader that sorted them would fail here.
  EXPECT_EQ(button->setTrapButtons, (KPNameList{"Trap_B", "Trap_A", "Trap_C"}));
  EXPECT_TRUE(button->isPressed);
  // Exact comparison works because -0.5 has an exact binary form.
  EXPECT_EQ(button->setAutoRotation, -0.5);

  // From here on "button" must not be used: this call has replaced the record it pointed to. The
  // same holds for "level" after the portal is attached.
  auto* level = attached<KPLevelParameter>("Level", "KPLevelParameter");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->KPParamNoOfStillos, 3);
  EXPECT_EQ(level->KPParamBrotherNoOfStillos, 0);
  EXPECT_TRUE(level->KPParamStartLevelPhysicsOffscreen);
  EXPECT_EQ(level->comicPanel, (KPNameList{"comic_1.png", "comic_2.png"}));
  EXPECT_TRUE(level->comicPanelAfter.empty());  // an empty outer array
  EXPECT_EQ(level->laserStop, (KPNameList{"Laser_1"}));

  auto* portal = attached<KPTargetPortal>("Portal", "KPTargetPortal");
  ASSERT_NE(portal, nullptr);
  EXPECT_EQ(portal->portalSprite, "Portal_Out");
}

TEST_F(Records, AnIntegerNumberReadsWithTheFloatMessage) {
  platform::ConsoleCapture console;
  auto* ghost = attached<KPMassiveGhost>("Ghost", "KPMassiveGhost");
  ASSERT_NE(ghost, nullptr);
  // The speed still arrives as 25 although the float accessor complains about the type, so a whole
  // number in a document is usable at the cost of one line.
  EXPECT_EQ(ghost->ghostSpeed, 25);
  EXPECT_TRUE(ghost->huntBrother);
  EXPECT_FALSE(ghost->isGhost);
  // Exactly one line: reading the other properties of this node adds none.
  EXPECT_EQ(console.lines(), (Lines{"ERROR! Object is not a float. It is a 0"}));
}

}  // namespace
