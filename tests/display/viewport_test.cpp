#include <gtest/gtest.h>

#include "platform/display/image_library.h"
#include "platform/display/viewport.h"

using namespace platform;

TEST(ZoomEven, FillsKeepsProportionsAndCropsForEveryWindowShape) {
  struct Case {
    int width, height;
    double scale, originX, originY;
    Point content, window;  // one content point and the window pixel it lands on
  };
  const Case cases[] = {
      {640, 960, 2, 0, 0, {160, 240}, {320, 480}},        // same shape: no crop
      {1080, 1920, 4, 25, 0, {25, 0}, {0, 0}},            // taller: the sides are cropped
      {1920, 1080, 6, 0, 150, {0, 150}, {0, 0}},          // landscape: top and bottom cropped
      {1920, 1080, 6, 0, 150, {320, 330}, {1920, 1080}},
  };
  for (const Case& c : cases) {
    const Viewport v = Viewport::zoomEven(c.width, c.height);
    EXPECT_DOUBLE_EQ(v.scale, c.scale) << c.width << "x" << c.height;
    EXPECT_DOUBLE_EQ(v.originX(), c.originX);
    EXPECT_DOUBLE_EQ(v.originY(), c.originY);
    const Point w = v.contentToWindow(c.content);
    EXPECT_DOUBLE_EQ(w.x, c.window.x);
    EXPECT_DOUBLE_EQ(w.y, c.window.y);
    const Point back = v.windowToContent(c.window);
    EXPECT_DOUBLE_EQ(back.x, c.content.x);
    EXPECT_DOUBLE_EQ(back.y, c.content.y);
    // The visible area never exceeds the content: zoomEven crops, it never letterboxes.
    EXPECT_LE(v.visibleWidth(), kContentWidth + 1e-9);
    EXPECT_LE(v.visibleHeight(), kContentHeight + 1e-9);
  }
}

TEST(ImageVariants, TheLargestReachedThresholdThatExistsIsUsed) {
  struct Case {
    double deviceScale;
    std::vector<std::string> files;  // variants on disk besides the plain file
    std::string chosen;
    double pixelsPerPoint;
  };
  const Case cases[] = {
      {1.0, {"a@2x.png", "a@4x.png"}, "a.png", 1},
      {1.49, {"a@2x.png"}, "a.png", 1},
      {1.5, {"a@2x.png"}, "a@2x.png", 2},
      {1.5, {"a-hd.png"}, "a-hd.png", 2},
      {2.5, {"a@2x.png", "a@3x.png"}, "a@3x.png", 3},
      {2.5, {"a@2x.png", "a@4x.png"}, "a@2x.png", 2},  // "@4x" needs 2.7
      {3.0, {"a@2x.png", "a-ipadhd.png", "a@4x.png"}, "a@4x.png", 4},
      {3.0, {"a@2x.png", "a-ipadhd.png"}, "a-ipadhd.png", 4},
      {3.0, {}, "a.png", 1},
  };
  for (const Case& c : cases) {
    auto exists = [&](const std::string& f) {
      for (const auto& file : c.files)
        if ("images/" + file == f) return true;
      return false;
    };
    const ChosenVariant v = chooseImageVariant("images/a.png", c.deviceScale, defaultImageSuffixes(), exists);
    EXPECT_EQ(v.file, "images/" + c.chosen) << c.deviceScale;
    EXPECT_DOUBLE_EQ(v.pixelsPerPoint, c.pixelsPerPoint);
  }
  const ChosenVariant dotted = chooseImageVariant("v1.2/plain", 2, defaultImageSuffixes(),
                                                  [](const std::string& f) { return f == "v1.2/plain@2x"; });
  EXPECT_EQ(dotted.file, "v1.2/plain@2x") << "a dot in a folder name is no extension";
}
