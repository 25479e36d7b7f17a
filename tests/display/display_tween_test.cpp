#include <gtest/gtest.h>

#include "platform/display/display_tween.h"
#include "platform/display/group.h"
#include "platform/runtime/runtime.h"
#include "platform/display/shapes.h"

using namespace platform;

TEST(DisplayTween, ATweenMovesEveryBoundPropertyAndStopsWhenTheObjectIsRemoved) {
  Runtime runtime;
  Group root;
  Rect& r = root.add<Rect>(4, 4);
  r.setPosition(0, 0);
  const TweenId id = runtime.tweens().to(
      displayTarget(r.handle()), {.x = 60, .y = 30, .rotation = 90, .alpha = 0, .xScale = 3, .yScale = 2},
      {.time = 1000});
  for (int i = 0; i < 31; ++i) runtime.runFrame();  // half way on the 60 Hz clock
  EXPECT_NEAR(r.x(), 30, 1e-6);
  EXPECT_NEAR(r.y(), 15, 1e-6);
  EXPECT_NEAR(r.rotation(), 45, 1e-6);
  EXPECT_NEAR(r.alpha(), 0.5, 1e-6);
  EXPECT_NEAR(r.xScale(), 2, 1e-6);
  EXPECT_NEAR(r.yScale(), 1.5, 1e-6);

  r.removeSelf();
  runtime.runFrame();  // would write into the destroyed object if the target did not know
  EXPECT_FALSE(runtime.tweens().isActive(id));
}
