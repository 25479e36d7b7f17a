#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "platform/display/image.h"
#include "platform/display/shapes.h"
#include "platform/display/snapshot.h"
#include "platform/runtime/console.h"
#include "platform/text/text.h"

using namespace platform;
using display_test::Canvas;
using display_test::expectColor;

TEST(RenderPixels, ARotatedTintedImageTurnsClockwiseAndMultipliesItsColours) {
  Canvas c;
  const std::string file =
      display_test::writeBandsPng("red_white.png", 40, 20, {{255, 0, 0, 255}, {255, 255, 255, 255}});
  auto& image = static_cast<Image&>(c.root.insert(Image::fromFile(file)));
  image.setPosition(160, 240);
  image.setRotation(90);  // its right half (white) now points down
  image.setFillColor({0.5f, 1, 1, 1});
  c.draw();
  expectColor(c.at(160, 250), 128, 255, 255);
  expectColor(c.at(160, 230), 128, 0, 0);
  expectColor(c.at(175, 240), 0, 0, 0);  // 20 wide now 20 tall: x extent is only +-10
  expectColor(c.at(160, 259), 128, 255, 255);
  expectColor(c.at(160, 262), 0, 0, 0);
}

TEST(RenderPixels, AlphaMultipliesDownTheTree) {
  Canvas c;
  Group& outer = c.root.add<Group>();
  outer.setAlpha(0.5);
  Group& inner = outer.add<Group>();
  inner.setAlpha(0.5);
  Rect& r = inner.add<Rect>(20, 20);
  r.setPosition(100, 100);
  r.setFillColor({1, 1, 1, 1});
  Rect& half = c.root.add<Rect>(20, 20);
  half.setPosition(200, 100);
  half.setFillColor({1, 1, 1, 0.5f});  // a colour's own alpha counts too
  c.draw();
  expectColor(c.at(100, 100), 64, 64, 64);
  expectColor(c.at(200, 100), 128, 128, 128);
}

TEST(RenderPixels, ACircleIsRoundAboutItsPosition) {
  Canvas c;
  Circle& circle = c.root.add<Circle>(10);
  circle.setPosition(50, 300);
  circle.setFillColor({1, 1, 0, 1});
  c.draw();
  expectColor(c.at(50, 300), 255, 255, 0);
  expectColor(c.at(56, 305), 255, 255, 0);  // 8.5 from the centre
  expectColor(c.at(58, 308), 0, 0, 0);      // 11.3: outside, though inside the square
  expectColor(c.at(50, 311), 0, 0, 0);
}

TEST(RenderPixels, ALineHasItsWidth) {
  Canvas c;
  Line& line = c.root.add<Line>(std::vector<Point>{{0, 0}, {100, 0}, {100, 50}}, 4);
  line.setPosition(10, 100);
  line.setFillColor({0, 1, 0, 1});
  c.draw();
  expectColor(c.at(60, 100), 0, 255, 0);
  expectColor(c.at(60, 101), 0, 255, 0);
  expectColor(c.at(60, 98), 0, 255, 0);
  expectColor(c.at(60, 104), 0, 0, 0);
  expectColor(c.at(60, 95), 0, 0, 0);
  expectColor(c.at(110, 130), 0, 255, 0);  // the second segment turns down
  expectColor(c.at(116, 130), 0, 0, 0);
}

TEST(RenderPixels, ATextDrawsTintedGlyphsInsideItsAnchoredBox) {
  Canvas c;
  ConsoleCapture console;
  Text& text = c.root.add<Text>("HH", "no_such_font", 40);
  text.setAnchor(0, 0);
  text.setPosition(100, 200);
  text.setFillColor({1, 0, 0, 1});
  ASSERT_GT(text.width(), 30);
  ASSERT_GT(text.height(), 30);
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"Font no_such_font not found, using the default face"}));
  c.draw();
  int lit = 0;
  for (int y = 190; y < 260; ++y) {
    for (int x = 90; x < 200; ++x) {
      const SDL_Color p = c.at(x, y);
      if (p.r == 0) continue;
      EXPECT_EQ(p.g, 0);
      const bool inside = x >= 100 && y >= 200 && x < 100 + text.width() + 1 && y < 200 + text.height() + 1;
      EXPECT_TRUE(inside) << x << "," << y;
      ++lit;
    }
  }
  EXPECT_GT(lit, 200);
}

TEST(RenderPixels, AnAdditiveSnapshotAddsItsContentsAndRedrawsOnlyWhenInvalidated) {
  Canvas c;
  Rect& background = c.root.add<Rect>(320, 480);
  background.setAnchor(0, 0);
  background.setFillColor({0.4f, 0.4f, 0.4f, 1});
  Snapshot& snap = c.root.add<Snapshot>(100, 100);
  snap.setPosition(160, 240);
  snap.setBlendMode(BlendMode::add);
  Rect& content = snap.group().add<Rect>(50, 50);
  content.setPosition(-25, 0);  // left half of the snapshot's centre
  content.setFillColor({0.4f, 0, 0.8f, 1});
  c.draw();
  expectColor(c.at(135, 240), 204, 102, 255);
  expectColor(c.at(185, 240), 102, 102, 102);  // transparent part adds nothing

  content.setFillColor({0, 0.4f, 0, 1});
  c.draw();
  expectColor(c.at(135, 240), 204, 102, 255);  // changed contents show only after invalidate
  snap.invalidate();
  c.draw();
  expectColor(c.at(135, 240), 102, 204, 102);
}

TEST(RenderPixels, AMissingImageSaysSoOnceAndDrawsNothing) {
  Canvas c;
  ConsoleCapture console;
  auto& a = static_cast<Image&>(c.root.insert(Image::fromFile("no/such.png", 30, 30)));
  c.root.insert(Image::fromFile("no/such.png", 30, 30));
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"Image file could not be loaded: no/such.png"}));
  a.setPosition(50, 50);
  c.draw();
  expectColor(c.at(50, 50), 0, 0, 0);
  EXPECT_DOUBLE_EQ(a.width(), 30);
}

TEST(RenderPixels, SpritesOfOneSheetDrawInOneCall) {
  Canvas c;
  const std::string file = display_test::writeBandsPng("sheet.png", 32, 16, {{255, 0, 0, 255}, {0, 0, 255, 255}});
  auto sheet = ImageSheet::load(file, {{0, 0, 16, 16}, {16, 0, 16, 16}});
  for (int i = 0; i < 50; ++i) {
    Image& im = c.root.add<Image>(sheet, 1 + i % 2);
    im.setPosition(10 + i * 6, 20 + i);
    im.setRotation(1 + i * 7);  // upright ones are single blits on the software canvas
  }
  c.draw();
  EXPECT_EQ(c.canvas.renderer().drawCallsLastFrame(), 1);
  c.root.add<Rect>(5, 5).setPosition(300, 300);
  Image& last = c.root.add<Image>(sheet, 2);
  last.setPosition(300, 400);
  last.setRotation(5);
  c.draw();
  EXPECT_EQ(c.canvas.renderer().drawCallsLastFrame(), 3) << "a shape in between splits the run";
  expectColor(c.at(300, 400), 0, 0, 255);
}

TEST(RenderPixels, ATrimmedFrameSitsWhereItWasInItsSource) {
  Canvas c;
  const std::string file = display_test::writeBandsPng("trim.png", 10, 10, {{0, 255, 0, 255}});
  // The 10 x 10 kept pixels came from the bottom-right corner of a 40 x 40 source.
  auto sheet = ImageSheet::load(file, {{0, 0, 10, 10, 40, 40, 30, 30}});
  Image& im = c.root.add<Image>(sheet, 1);
  im.setPosition(100, 100);
  EXPECT_DOUBLE_EQ(im.width(), 40);
  c.draw();
  expectColor(c.at(115, 115), 0, 255, 0);
  expectColor(c.at(100, 100), 0, 0, 0);
  expectColor(c.at(108, 108), 0, 0, 0);
}

TEST(RenderPixels, AnEdgeFilteredSnapshotKeepsOnlyOutlines) {
  Canvas c;
  Snapshot& snap = c.root.add<Snapshot>(100, 100);
  snap.setPosition(160, 240);
  snap.setFilter(SnapshotFilter::sobel);
  Rect& content = snap.group().add<Rect>(40, 40);
  content.setFillColor({1, 1, 1, 1});
  c.draw();
  expectColor(c.at(160, 240), 0, 0, 0);  // inside: flat, so no edge
  expectColor(c.at(140, 240), 255, 255, 255);
  expectColor(c.at(139, 240), 255, 255, 255);
  expectColor(c.at(130, 240), 0, 0, 0);
  expectColor(c.at(179, 250), 255, 255, 255);
}

TEST(RenderPixels, SemiTransparentSnapshotContentsBlendOnceNotTwice) {
  struct Case {
    BlendMode blend;
    int r, g, b;  // over a 0.4 grey background
  };
  const Case cases[] = {{BlendMode::normal, 102, 51, 153}, {BlendMode::add, 153, 102, 204}};
  for (const Case& k : cases) {
    Canvas c;
    Rect& background = c.root.add<Rect>(320, 480);
    background.setAnchor(0, 0);
    background.setFillColor({0.4f, 0.4f, 0.4f, 1});
    Snapshot& snap = c.root.add<Snapshot>(60, 60);
    snap.setPosition(100, 100);
    snap.setBlendMode(k.blend);
    snap.group().add<Rect>(20, 20).setFillColor({0.4f, 0, 0.8f, 0.5f});
    c.draw();
    expectColor(c.at(100, 100), k.r, k.g, k.b);
  }
}

TEST(RenderPixels, SheetFramesCutTheScaleVariantAtItsOwnPixelDensity) {
  struct Case {
    double deviceScale;
    int r, g, b;  // frame 2: the right half of whichever file is used
  };
  const std::string plain = display_test::writeBandsPng("bands.png", 20, 10, {{255, 0, 0, 255}, {0, 255, 0, 255}});
  display_test::writeBandsPng("bands@2x.png", 40, 20, {{0, 0, 255, 255}, {255, 255, 255, 255}});
  for (const Case& k : {Case{1, 0, 255, 0}, Case{2, 255, 255, 255}}) {
    Canvas c;
    images().setDeviceScale(k.deviceScale);
    auto sheet = ImageSheet::load(plain, {{0, 0, 10, 10}, {10, 0, 10, 10}});
    Image& im = c.root.add<Image>(sheet, 2);
    im.setPosition(50, 50);
    EXPECT_DOUBLE_EQ(im.width(), 10) << "points, whatever the file";
    c.draw();
    expectColor(c.at(46, 46), k.r, k.g, k.b);
    expectColor(c.at(54, 54), k.r, k.g, k.b);
    expectColor(c.at(56, 50), 0, 0, 0);
  }
  images().setDeviceScale(1);
}

TEST(RenderPixels, ANarrowWindowCropsTheSidesOfTheContent) {
  HeadlessCanvas canvas(600, 960);  // scale 2, 10 points cropped left and right
  Group root;
  Rect& visibleCorner = root.add<Rect>(10, 10);
  visibleCorner.setAnchor(0, 0);
  visibleCorner.setPosition(canvas.viewport().originX(), canvas.viewport().originY());
  visibleCorner.setFillColor({1, 0, 0, 1});
  Rect& cropped = root.add<Rect>(10, 10);
  cropped.setAnchor(0, 0);
  cropped.setPosition(0, 100);
  cropped.setFillColor({0, 1, 0, 1});
  canvas.drawFrame(root);
  EXPECT_DOUBLE_EQ(canvas.viewport().originX(), 10);
  expectColor(canvas.pixel(0, 0), 255, 0, 0);
  expectColor(canvas.pixel(19, 19), 255, 0, 0);
  expectColor(canvas.pixel(21, 21), 0, 0, 0);
  for (int x = 0; x < 20; ++x) expectColor(canvas.pixel(x, 210), 0, 0, 0);  // left of the window
}

TEST(RenderPixels, ALandscapeWindowShowsTheWholeContentAndTheSceneBesideIt) {
  HeadlessCanvas canvas(960, 540);  // fitted: scale 1.125, bars 300 pixels wide
  Group root;
  Rect& content = root.add<Rect>(kContentWidth, kContentHeight);
  content.setAnchor(0, 0);
  content.setFillColor({1, 0, 0, 1});
  Rect& beside = root.add<Rect>(40, 40);  // a backdrop reaching past the content's left edge
  beside.setAnchor(0, 0);
  beside.setPosition(-100, 200);
  beside.setFillColor({0, 1, 0, 1});
  canvas.drawFrame(root);
  expectColor(canvas.pixel(301, 1), 255, 0, 0);    // the content's top-left corner
  expectColor(canvas.pixel(658, 538), 255, 0, 0);  // and its bottom-right one
  expectColor(canvas.pixel(200, 250), 0, 255, 0);
  expectColor(canvas.pixel(100, 250), 0, 0, 0);  // the bar's fill where nothing is drawn
  expectColor(canvas.pixel(900, 250), 0, 0, 0);
}

// A big sheet drawn big at three pixels a point passes the software rasteriser's 32-bit
// products (area times texel): every band must still show its own colour.
TEST(RenderPixels, ABigSheetDrawnBigShowsEveryBandInItsPlace) {
  Canvas c;
  const std::string file = display_test::writeBandsPng(
      "big_bands.png", 2048, 1024, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
  auto& image = static_cast<Image&>(c.root.insert(Image::fromFile(file)));
  image.setPosition(160, 240);
  image.setRotation(1);  // a turned quad goes through the triangle code, not a rectangle copy
  struct Case {
    double scale;
    double bandWidth;                        // in points
  } cases[] = {{0.15, 76.8}, {0.6, 307.2}};  // inside the picture, and far across its edges
  for (const Case& k : cases) {
    image.setScale(k.scale, k.scale);
    SDL_Surface* pixels = c.canvas.renderer().capture(c.root, 960, 1440, Affine::place(0, 0, 0, 3, 3), 3, {0, 0, 0, 1});
    ASSERT_NE(pixels, nullptr);
    auto at = [&](double x, double y) {
      const auto* p = static_cast<const Uint8*>(pixels->pixels) + int(y * 3) * pixels->pitch + int(x * 3) * 4;
      return SDL_Color{p[0], p[1], p[2], p[3]};
    };
    const int expected[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int band = 0; band < 4; ++band) {
      const double x = 160 + (band - 1.5) * k.bandWidth;
      if (x < 0 || x >= 320) continue;
      SCOPED_TRACE("scale " + std::to_string(k.scale) + " band " + std::to_string(band));
      expectColor(at(x, 240), expected[band][0], expected[band][1], expected[band][2]);
    }
    SDL_FreeSurface(pixels);
  }
}

// Plain images in a snapshot are drawn on the CPU, other contents through the renderer (an
// empty rect among them forces that); both give the same picture: tints, overlaps in order,
// images cut by the surface's edge.
TEST(RenderPixels, SnapshotImagesLookTheSameDrawnOnTheCpuOrThroughTheRenderer) {
  struct Probe {
    int x, y, r, g, b;  // over a 0.3 grey background
  };
  const Probe probes[] = {{95, 95, 166, 38, 38},    // red at half alpha
                          {105, 105, 83, 19, 147},  // blue at half alpha over it
                          {115, 115, 38, 38, 166},  // blue alone
                          {75, 75, 0, 255, 0},      // green, cut by the surface's corner
                          {65, 65, 77, 77, 77}};    // outside the surface
  const std::string file = display_test::writeBandsPng("white.png", 20, 20, {{255, 255, 255, 255}});
  for (bool viaRenderer : {false, true}) {
    Canvas c;
    Rect& background = c.root.add<Rect>(320, 480);
    background.setAnchor(0, 0);
    background.setFillColor({0.3f, 0.3f, 0.3f, 1});
    Snapshot& snap = c.root.add<Snapshot>(60, 60);
    snap.setPosition(100, 100);
    snap.setFilter(SnapshotFilter::none);
    const struct {
      double x, y;
      Color tint;
    } images[] = {{0, 0, {1, 0, 0, 0.5f}}, {10, 10, {0, 0, 1, 0.5f}}, {-30, -30, {0, 1, 0, 1}}};
    for (const auto& k : images) {
      Image& image = static_cast<Image&>(snap.group().insert(Image::fromFile(file)));
      image.setPosition(k.x, k.y);
      image.setFillColor(k.tint);
    }
    if (viaRenderer) snap.group().add<Rect>(0, 0);
    c.draw();
    for (const Probe& p : probes) {
      SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y << (viaRenderer ? " via the renderer" : ""));
      expectColor(c.at(p.x, p.y), p.r, p.g, p.b);
    }
  }
}

// Only the part of a surface that holds anything is filtered and shown: what moves leaves
// nothing behind.
TEST(RenderPixels, AnImageMovedInsideAFilteredSnapshotLeavesNothingBehind) {
  const std::string file = display_test::writeBandsPng("white.png", 10, 10, {{255, 255, 255, 255}});
  Canvas c;
  Snapshot& snap = c.root.add<Snapshot>(100, 100);
  snap.setPosition(100, 100);
  snap.setFilter(SnapshotFilter::sobel);
  Image& image = static_cast<Image&>(snap.group().insert(Image::fromFile(file)));
  image.setPosition(-30, -30);
  c.draw();
  expectColor(c.at(65, 70), 255, 255, 255);  // the left edge of its outline
  image.setPosition(30, 30);
  snap.invalidate();
  c.draw();
  expectColor(c.at(65, 70), 0, 0, 0);
  expectColor(c.at(125, 130), 255, 255, 255);
}
