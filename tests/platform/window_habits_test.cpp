// The window's size, place and full-screen state from one run to the next.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/host/host.h"
#include "platform/host/window_habits.h"

using namespace platform;

namespace {

// Gives a test an empty folder, wiping what an earlier run left there. The name must differ
// between tests, or one would delete the other's files.
std::filesystem::path scratch(const std::string& name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  const auto path = std::filesystem::path(dir ? dir : "/tmp") / ("window_habits_" + name);
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

}  // namespace

TEST(WindowHabits, ASavedWindowComesBackAndABrokenFileMeansTheDefaultWindow) {
  const auto dir = scratch("file");
  // The values are width, height, x, y and fullScreen, all different, so that two swapped fields
  // would be noticed.
  const WindowHabits saved{700, 900, 40, 30, true};
  ASSERT_TRUE(saveWindowHabits(dir / kWindowHabitsFile, saved));
  const auto loaded = loadWindowHabits(dir / kWindowHabitsFile);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->width, 700);
  EXPECT_EQ(loaded->height, 900);
  EXPECT_EQ(loaded->x, 40);
  EXPECT_EQ(loaded->y, 30);
  EXPECT_TRUE(loaded->fullScreen);

  // In turn: empty, cut off, an array instead of an object, a width given as text, a size below
  // the minimum, a height too large for a 32-bit int, and a missing y.
  const char* broken[] = {
      "",
      "{\"width\": 700, \"height\": 9",
      "[700, 900]",
      "{\"width\": \"700\", \"height\": 900, \"x\": 0, \"y\": 0}",
      "{\"width\": 20, \"height\": 30, \"x\": 0, \"y\": 0}",  // too small to be meant
      "{\"width\": 700, \"height\": 99999999999, \"x\": 0, \"y\": 0}",
      "{\"width\": 700, \"height\": 900, \"x\": 0}",
  };
  for (const char* text : broken) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(dir / kWindowHabitsFile) << text;
    EXPECT_FALSE(loadWindowHabits(dir / kWindowHabitsFile)) << text;
  }
  EXPECT_FALSE(loadWindowHabits(dir / "none.json"));
}

TEST(WindowHabits, TheGameWindowOpensAsItWasLeftAndAPlaceOffEveryDisplayIsCentred) {
  const auto documents = scratch("host");
  HostOptions options;
  options.documentsFolder = documents;
  options.resourceFolder = documents;
  options.desktopHabits = true;
  options.windowWidth = 400;
  options.windowHeight = 600;
  { Host first(options); }
  // The first host lived only inside its own block, so its destructor has already run when the
  // file is read.
  auto habits = loadWindowHabits(documents / kWindowHabitsFile);
  ASSERT_TRUE(habits) << "the window is remembered when it closes";
  EXPECT_EQ(habits->width, 400);
  EXPECT_EQ(habits->height, 600);

  habits->width = 500;
  habits->height = 750;
  habits->x = 9000;  // on a monitor that is gone
  ASSERT_TRUE(saveWindowHabits(documents / kWindowHabitsFile, *habits));
  // With no size given in the options, the 500 by 750 written above has to come from the saved
  // file.
  options.windowWidth = options.windowHeight = 0;
  {
    Host second(options);
    EXPECT_EQ(second.viewport().pixelWidth, 500);
    EXPECT_EQ(second.viewport().pixelHeight, 750);
  }
  // Read again after the second host has closed, so x is the place that window really had and not
  // the 9000 written by the test.
  habits = loadWindowHabits(documents / kWindowHabitsFile);
  ASSERT_TRUE(habits);
  EXPECT_LT(habits->x, 9000) << "the window opened on a display";
}
