/*
 * Checks how fonts are found by name and how texts are measured, wrapped, anchored and aligned.
 * The font library is shared by the whole program, so the fixture points it at the shipped folder
 * before each test, and a test that needs other fonts swaps in a temporary folder whose destructor
 * points it back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "canvas_fixture.h"
#include "platform/runtime/console.h"
#include "platform/text/text.h"
#include "platform/text/text_fonts.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

const fs::path kShippedFace = fs::path(STILLO_ASSETS_DIR) / "fonts" / "default.ttf";

// A resource folder whose fonts/ holds the shipped default face under the given file names.
struct FontFolder {
  fs::path root = fs::path(testing::TempDir()) / "text_test_resources";
  // The old folder is deleted first, so a face left by an earlier test cannot be found by mistake;
  // the library is pointed at the new one once its files are in place. A name given twice would
  // throw, as copy_file does not overwrite.
  explicit FontFolder(std::initializer_list<const char*> names) {
    fs::remove_all(root);
    fs::create_directories(root / "fonts");
    for (const char* name : names) fs::copy_file(kShippedFace, root / "fonts" / name);
    fonts().setResourceFolder(root);
  }
  ~FontFolder() { display_test::useShippedFonts(); }
};

class TextTest : public testing::Test {
 protected:
  void SetUp() override {
    // A failure here keeps the test body from running.
    ASSERT_TRUE(fs::exists(kShippedFace)) << "the resource folder is built with its fonts";
    display_test::useShippedFonts();
  }
};

}  // namespace

TEST_F(TextTest, FontsAreFoundByNameAsTtfOrOtfWithOneLineForAMissingName) {
  FontFolder folder{"Plain.ttf", "Open.otf", "default.ttf"};
  ConsoleCapture console;
  for (const char* name : {"Plain", "Open"}) {
    EXPECT_NE(fonts().fileFor(name), "") << name;
    EXPECT_NE(fonts().font(name, 12), nullptr) << name;
  }
  EXPECT_TRUE(console.lines().empty());
  EXPECT_NE(fonts().font("Missing", 12), nullptr) << "falls back to the default face";
  // A second size of the same missing name adds no second console line.
  EXPECT_NE(fonts().font("Missing", 20), nullptr);
  EXPECT_EQ(console.lines(), std::vector<std::string>{"Font Missing not found, using the default face"});
}

TEST_F(TextTest, WithoutAShippedDefaultTextsStillShowInTheSystemFace) {
  // The fonts folder exists but is empty, so neither the requested name nor default.ttf is found
  // there.
  FontFolder empty{};
  ConsoleCapture console;
  platform::Text a("abc", "Missing", 12), b("def", "Missing", 30);
  EXPECT_GT(a.width(), 0);
  EXPECT_GT(b.width(), a.width());
  EXPECT_EQ(console.lines(), std::vector<std::string>{"Font Missing not found, using the default face"});
}

TEST_F(TextTest, AWrappedTextIsAsWideAsItsWrapWidthAndGrowsDownwards) {
  platform::Text line("one two three four five six", "default", 16);
  platform::Text block("one two three four five six", "default", 16, 100);
  // Precondition: a line narrower than 100 would not need to wrap.
  ASSERT_GT(line.width(), 100);
  EXPECT_DOUBLE_EQ(block.width(), 100);
  EXPECT_GT(block.height(), 2.5 * line.height());
  // Zero turns wrapping off, so the width goes back to that of the single line.
  block.setWrapWidth(0);
  EXPECT_DOUBLE_EQ(block.width(), line.width());
  block.setText("");
  EXPECT_DOUBLE_EQ(block.width(), 0);
}

TEST_F(TextTest, TheAnchorPlacesTheMeasuredBox) {
  struct Case {
    double ax, ay;
  };
  for (const Case& c : {Case{0, 0}, Case{0.5, 0.5}, Case{1, 0.5}, Case{1, 1}}) {
    platform::Text t("Score", "default", 20);
    t.setAnchor(c.ax, c.ay);
    // The box is measured from the anchor: anchor (1, 0.5) gives left = -width, right = 0 and top
    // = -height / 2.
    const LocalBox box = t.localBox();
    EXPECT_NEAR(box.left, -c.ax * t.width(), 1e-9);
    EXPECT_NEAR(box.top, -c.ay * t.height(), 1e-9);
    EXPECT_NEAR(box.right, (1 - c.ax) * t.width(), 1e-9);
  }
}

TEST_F(TextTest, WrappedLinesAlignInsideTheBlock) {
  struct Case {
    TextAlign align;
    int expectLitFrom, expectLitTo;  // a short last line lands near this column range
  };
  // The block covers columns 100 to 200, so the narrow letter is expected near 100, 150 or 200.
  const Case cases[] = {{TextAlign::left, 100, 130}, {TextAlign::center, 135, 165}, {TextAlign::right, 170, 200}};
  for (const Case& c : cases) {
    display_test::Canvas canvas;
    platform::Text& t = canvas.root.add<platform::Text>("WWWWWWW i", "default", 16, 100);
    t.setAlign(c.align);
    t.setAnchor(0, 0);
    t.setPosition(100, 100);
    canvas.draw();
    // The second line holds only "i": find its columns.
    int first = -1, last = -1;
    // With two lines, three quarters of the height is the middle of the second one.
    const int row = 100 + static_cast<int>(t.height() * 0.75);
    for (int x = 90; x < 210; ++x) {
      if (canvas.at(x, row).r > 128) {
        if (first < 0) first = x;
        last = x;
      }
    }
    // Still -1 if no pixel in the row was lit; this ends the whole test, later alignments
    // included.
    ASSERT_GE(first, 0) << static_cast<int>(c.align);
    EXPECT_GE(first, c.expectLitFrom) << static_cast<int>(c.align);
    EXPECT_LE(last, c.expectLitTo) << static_cast<int>(c.align);
  }
}
