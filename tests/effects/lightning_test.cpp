// The lightning bolt: its lines after the four passes, its twelve-frame life, and bolts that
// strike together.
#include "effects/lightning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/display/group.h"
#include "platform/display/snapshot.h"
#include "platform/runtime/runtime.h"

namespace {

// Foretells whether a drawing at this time branches: the time, cut to a whole number, seeds a
// fresh generator, and a first draw of 1 means branches. Earlier drawings cannot change the
// answer.
bool branchesAt(double timeMs) {
  platform::Random coin;
  coin.seed(static_cast<std::uint64_t>(timeMs));
  return coin.integer(1, 2) == 1;
}

// Null once the picture is gone, which live takes as the end of the bolt. Ask again after each
// step, because a step can remove the picture and its lines.
BoltLines* linesOf(platform::ObjectHandle picture) {
  auto* snapshot = platform::resolveAs<platform::Snapshot>(picture);
  return snapshot ? dynamic_cast<BoltLines*>(&snapshot->group().child(0)) : nullptr;
}

TEST(Lightning, ADrawingHas81LinesWhenItsCoinBranchesAnd16AsAJaggedChainWhenNot) {
  std::vector<BoltLine> lines, scratch;
  platform::Random random;
  bool sawBranches = false, sawChain = false;
  for (double t = 50; t < 60; ++t) {
    SCOPED_TRACE(testing::Message() << "time " << t);
    // The vectors still hold the previous drawing, so the exact counts also show that old lines
    // are cleared. Each of the four passes turns a line into two halves, plus a branch if the coin
    // says so: 3^4 = 81 or 2^4 = 16.
    drawBoltLines(lines, scratch, {-100, -200}, {50, 180}, t, random);
    if (branchesAt(t)) {
      sawBranches = true;
      EXPECT_EQ(lines.size(), 81u);
      continue;
    }
    sawChain = true;
    ASSERT_EQ(lines.size(), 16u);
    // Without branches the lines run end to end from the start to the end, all full width.
    EXPECT_TRUE(lines.front().from.equals({-100, -200}));
    EXPECT_TRUE(lines.back().to.equals({50, 180}));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].width, 4);
      if (i > 0) {
        EXPECT_TRUE(lines[i].from.equals(lines[i - 1].to));
      }
    }
    // The first split moved the midpoint sideways by at most 40 points.
    const Vector2D d = Vector2D::Sub(lines[7].to, {-100, -200}), along{150, 380};
    EXPECT_LE(std::abs(d.x * along.y - d.y * along.x) / along.magnitude(), 40 + 1e-9);
  }
  // The ten times must hold both outcomes, or one set of checks would pass without running.
  EXPECT_TRUE(sawBranches);
  EXPECT_TRUE(sawChain);
}

TEST(Lightning, ABranchIsThinnerFainterAndPointsOnFromTheSplit) {
  std::vector<BoltLine> lines, scratch;
  platform::Random random;
  double t = 1;
  while (!branchesAt(t)) ++t;
  drawBoltLines(lines, scratch, {0, 0}, {0, 100}, t, random);
  // The last pass's last split: halves then a branch 0.7 of its half's length beyond the midpoint.
  const BoltLine& first = lines[78];
  // The 81 lines are 27 groups of three, so the last group is 78, 79 and 80, with the branch at
  // its end.
  const BoltLine& branch = lines[80];
  EXPECT_EQ(branch.width, 2);
  EXPECT_DOUBLE_EQ(branch.alpha, 0.6);
  EXPECT_TRUE(branch.from.equals(first.to));
  const Vector2D expected = Vector2D::Add(first.to, Vector2D::Mult(Vector2D::Sub(first.to, first.from), 0.7));
  EXPECT_NEAR(branch.to.x, expected.x, 1e-9);
  EXPECT_NEAR(branch.to.y, expected.y, 1e-9);
}

// Steps a bolt through its life: the frames on which its lines changed, until it is gone.
struct Life {
  std::vector<int> drawnOn;
  // Stays 0 if the bolt outlives the 20 frames that live allows.
  int goneOn = 0;
  std::vector<BoltLine> last;
};

Life live(platform::Runtime& runtime, platform::ObjectHandle picture) {
  Life life;
  for (int frame = 1; frame <= 20 && !life.goneOn; ++frame) {
    runtime.stepLogic();
    BoltLines* lines = linesOf(picture);
    if (!lines) {
      life.goneOn = frame;
      break;
    }
    const auto& now = lines->lines();
    // Sizes come first because this std::equal reads as many old lines as there are new ones. Only
    // end points are compared, so a redraw onto the same points does not count.
    const bool same = now.size() == life.last.size() &&
                      std::equal(now.begin(), now.end(), life.last.begin(),
                                 [](const BoltLine& a, const BoltLine& b) { return a.to.equals(b.to); });
    if (!same) life.drawnOn.push_back(frame);
    // Kept as a copy, because the next step may destroy the lines.
    life.last = now;
  }
  return life;
}

TEST(Lightning, ABoltDrawsOnFrames3_6_9And11AndIsGoneOnThe12th) {
  platform::Runtime runtime;
  platform::Group stage;
  const platform::ObjectHandle picture = newLightning(runtime, stage, true, 220, 0, 160, 300);
  auto* snapshot = platform::resolveAs<platform::Snapshot>(picture);
  ASSERT_NE(snapshot, nullptr);
  EXPECT_EQ(snapshot->filter(), platform::SnapshotFilter::blur);
  EXPECT_DOUBLE_EQ(snapshot->x(), 160);
  EXPECT_DOUBLE_EQ(snapshot->y(), 240);
  const Life life = live(runtime, picture);
  // Nothing is drawn on frames 1 and 2, and the last drawing follows after two frames instead of
  // three.
  EXPECT_EQ(life.drawnOn, (std::vector<int>{3, 6, 9, 11}));
  EXPECT_EQ(life.goneOn, 12);
  EXPECT_EQ(stage.numChildren(), 0u);
  EXPECT_EQ(runtime.enterFrame.size(), 0u);
}

TEST(Lightning, AZeroLengthBoltStaysAtItsPointAndVanishesOnSchedule) {
  platform::Runtime runtime;
  platform::Group stage;
  // Start and end coincide, so there is no direction to be jagged across; 100 - 160 = -60 and 100
  // - 240 = -140.
  const platform::ObjectHandle picture = newLightning(runtime, stage, false, 100, 100, 100, 100);
  EXPECT_EQ(platform::resolveAs<platform::Snapshot>(picture)->filter(), platform::SnapshotFilter::none);
  const Life life = live(runtime, picture);
  EXPECT_EQ(life.goneOn, 12);
  ASSERT_FALSE(life.last.empty());
  for (const BoltLine& line : life.last) {  // picture coordinates: content minus (160, 240)
    EXPECT_TRUE(line.from.equals({-60, -140}));
    EXPECT_TRUE(line.to.equals({-60, -140}));
  }
}

// Bolts redrawn on the same frame share the time that seeds the drawing, so their random draws are
// equal and only their ends differ.
TEST(Lightning, BoltsStruckInOneFrameFlickerAlikeAlongTheirOwnLines) {
  platform::Runtime runtime;
  platform::Group stage;
  const auto a = newLightning(runtime, stage, false, 100, 0, 150, 300);
  const auto b = newLightning(runtime, stage, false, 130, 20, 180, 320);  // the same bolt, moved by (30, 20)
  // Ends at 11, since the twelfth step removes both pictures and linesOf would return null.
  for (int frame = 1; frame <= 11; ++frame) {
    runtime.stepLogic();
    const auto& la = linesOf(a)->lines();
    const auto& lb = linesOf(b)->lines();
    ASSERT_EQ(la.size(), lb.size());
    for (std::size_t i = 0; i < la.size(); ++i) {
      EXPECT_NEAR(lb[i].to.x - la[i].to.x, 30, 1e-9);
      EXPECT_NEAR(lb[i].to.y - la[i].to.y, 20, 1e-9);
    }
  }
  EXPECT_EQ(stage.numChildren(), 2u);
  runtime.stepLogic();
  EXPECT_EQ(stage.numChildren(), 0u);
}

}  // namespace
