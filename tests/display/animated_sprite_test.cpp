#include <gtest/gtest.h>

#include "platform/display/animated_sprite.h"
#include "platform/runtime/console.h"

using namespace platform;

namespace {

std::shared_ptr<ImageSheet> sheetOf(int frames) {
  std::vector<SheetFrame> table;
  for (int i = 0; i < frames; ++i) table.push_back({i * 10.0, 0, 10, 10});
  return std::make_shared<ImageSheet>(nullptr, table);  // frames only: no pixels needed
}

}  // namespace

TEST(AnimatedSprite, ShowsFrameNOfTheCurrentSequence) {
  AnimatedSprite sprite(sheetOf(6), {{"walk", {2, 3, 4}, {100}, 0}, {"jump", {6, 5}, {50}, 0}});
  EXPECT_EQ(sprite.sequence(), "walk");
  EXPECT_EQ(sprite.sheetFrame(), 2);
  sprite.setFrame(3);
  EXPECT_EQ(sprite.sheetFrame(), 4);
  sprite.setFrame(9);
  EXPECT_EQ(sprite.frame(), 3) << "clamped";
  EXPECT_TRUE(sprite.setSequence("jump"));
  EXPECT_EQ(sprite.frame(), 1);
  EXPECT_EQ(sprite.sheetFrame(), 6);
  EXPECT_EQ(sprite.numFrames(), 2);

  ConsoleCapture console;
  EXPECT_FALSE(sprite.setSequence("fly"));
  EXPECT_EQ(sprite.sequence(), "jump");
  EXPECT_TRUE(console.contains("Sprite sequence not found: fly"));
}

TEST(AnimatedSprite, PlaysOnTheFrameClockWithPerFrameDurationsAndLoopCounts) {
  struct Case {
    std::vector<double> frameMs;
    int loopCount;
    std::vector<double> steps;
    std::vector<int> frames;  // after each step
    bool playingAtEnd;
  };
  const Case cases[] = {
      {{100, 50, 200}, 0, {99, 1, 49, 1, 200, 1}, {1, 2, 2, 3, 1, 1}, true},
      {{10}, 1, {10, 10, 10, 10}, {2, 3, 3, 3}, false},   // one run, stays on the last frame
      {{10}, 2, {30, 30}, {1, 3}, false},                 // a long step crosses several frames
  };
  for (const Case& c : cases) {
    AnimatedSprite sprite(sheetOf(3), {{"s", {1, 2, 3}, c.frameMs, c.loopCount}});
    sprite.play();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      advanceAnimatedSprites(c.steps[i]);
      EXPECT_EQ(sprite.frame(), c.frames[i]) << "step " << i;
    }
    EXPECT_EQ(sprite.isPlaying(), c.playingAtEnd);
  }
}

TEST(AnimatedSprite, APausedOrDestroyedSpriteIsNotAdvanced) {
  AnimatedSprite paused(sheetOf(3), {});
  EXPECT_EQ(paused.sequence(), "default");
  EXPECT_EQ(paused.numFrames(), 3);
  {
    AnimatedSprite gone(sheetOf(3), {});
    gone.play();
  }
  advanceAnimatedSprites(1000);  // would touch the destroyed sprite if it were still listed
  EXPECT_EQ(paused.frame(), 1);
}

// Sheets hold pictures of many sizes; an animated sprite takes the size of the frame its first
// sequence starts on, whatever sits first in the sheet, unless it is given a size.
TEST(AnimatedSprite, IsSizedByTheFrameItStartsOn) {
  auto sheet = std::make_shared<ImageSheet>(nullptr, std::vector<SheetFrame>{{0, 0, 16, 64}, {16, 0, 32, 16}, {48, 0, 32, 16}});
  AnimatedSprite button(sheet, {{"button", {2, 3}, {100}, 1}});
  LocalBox box = button.localBox();
  EXPECT_DOUBLE_EQ(box.right - box.left, 32);
  EXPECT_DOUBLE_EQ(box.bottom - box.top, 16);

  AnimatedSprite sized(sheet, {{"button", {2, 3}, {100}, 1}}, 40, 20);
  box = sized.localBox();
  EXPECT_DOUBLE_EQ(box.right - box.left, 40);
  EXPECT_DOUBLE_EQ(box.bottom - box.top, 20);
}
