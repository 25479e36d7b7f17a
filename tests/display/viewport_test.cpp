/*
 * Checks how a window of a given size is mapped to the fixed content area, and which image file
 * suits a given device scale. A viewport is built from the window size alone; its scale and origin
 * are compared first, then one point is sent to window pixels and back. The image cases pass their
 * own existence test in place of a disk, so the choice depends on the listed names and the scale.
 */
#include <gtest/gtest.h>

#include "platform/display/image_library.h"
#include "platform/display/viewport.h"

using namespace platform;

TEST(WindowPlacement, ZoomEvenWhileItCropsATenthAtMostOtherwiseTheWholeContentFits) {
  struct Case {
    const char* shape;
    int width, height;
    double scale, originX, originY;
    Point content, window;  // one content point and the window pixel it lands on
  };
  // Filling 576 x 960 takes the larger ratio, 960 / 480 = 2, and shows 288 of 320 units across:
  // exactly a tenth is lost, 16 on each side. Filling 1080 x 1920 at 4 would show only 270, so the
  // smaller ratio 1080 / 320 = 3.375 is used, and (1920 - 3.375 * 480) / 2 = 150 pixels stay free
  // at each end.
  const Case cases[] = {
      {"2:3", 640, 960, 2, 0, 0, {160, 240}, {320, 480}},                // the content's own shape
      {"3:5 a tenth cropped", 576, 960, 2, 16, 0, {16, 0}, {0, 0}},      // still zoomEven
      {"9:16", 1080, 1920, 3.375, 0, 0, {0, 0}, {0, 150}},               // bars above and below
      {"9:16", 1080, 1920, 3.375, 0, 0, {160, -44.444444444444443}, {540, 0}},  // a point in the bar
      {"16:9", 1920, 1080, 2.25, 0, 0, {0, 0}, {600, 0}},                // bars beside the cell
      {"16:9", 1920, 1080, 2.25, 0, 0, {320, 480}, {1320, 1080}},
      {"16:9", 1920, 1080, 2.25, 0, 0, {-266.66666666666669, 240}, {0, 540}},
      {"4:3", 1024, 768, 1.6, 0, 0, {0, 0}, {256, 0}},
      {"4:3", 1024, 768, 1.6, 0, 0, {320, 480}, {768, 768}},
  };
  for (const Case& c : cases) {
    const Viewport v = Viewport::forWindow(c.width, c.height);
    SCOPED_TRACE(c.shape);
    EXPECT_DOUBLE_EQ(v.scale, c.scale);
    EXPECT_DOUBLE_EQ(v.originX(), c.originX);
    EXPECT_DOUBLE_EQ(v.originY(), c.originY);
    const Point w = v.contentToWindow(c.content);
    EXPECT_NEAR(w.x, c.window.x, 1e-9);
    EXPECT_NEAR(w.y, c.window.y, 1e-9);
    const Point back = v.windowToContent(c.window);
    EXPECT_NEAR(back.x, c.content.x, 1e-9);
    EXPECT_NEAR(back.y, c.content.y, 1e-9);
    // What the player sees of the content, for interface laid out against its edges.
    EXPECT_NEAR(v.visibleWidth(), kContentWidth - 2 * v.originX(), 1e-9);
    // Bars add nothing here: the origin is 0 when the whole content fits, so the full height
    // counts as visible.
    EXPECT_NEAR(v.visibleHeight(), kContentHeight - 2 * v.originY(), 1e-9);
  }
}

TEST(ImageVariants, TheLargestReachedThresholdThatExistsIsUsed) {
  struct Case {
    double deviceScale;
    std::vector<std::string> files;  // variants on disk besides the plain file
    std::string chosen;
    double pixelsPerPoint;
  };
  // Each suffix counts from a certain device scale on. At 2.5 "@3x" is already reached while "@4x"
  // is not, and at 3.0 "@4x" wins over "-ipadhd" though both give 4 pixels per point. With no
  // variant reached or present, the plain file is used at 1.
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
