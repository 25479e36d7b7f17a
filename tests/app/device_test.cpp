/*
 * Checks three decisions taken from device data, each with a table of cases run in one loop.
 * isNewerDevice4iOS judges a model string, myResizeViewport writes a bar mode into the DeviceInfo
 * it is given, and snapshotFiltersUsable weighs the build's target platform together with the
 * device. A failure prints its row's inputs, so the broken case can be found.
 */
#include "app/device.h"

#include <gtest/gtest.h>

#include "app/build_switches.h"

// The answer changes at iPad4, iPhone6 and iPod5. iPad10,1 needs the whole number before the
// comma: by its first digit alone it would rank with iPad1,1.
TEST(Device, NewerIosDevicesByModel) {
  struct Case {
    const char* model;
    bool newer;
  } cases[] = {
      {"iPad4,1", true},    {"iPad3,4", false},   {"iPad1,1", false},  {"IPAD2,5", false},
      {"iPad10,1", true},   {"iPhone6,1", true},  {"iPhone5,2", false}, {"iPhone1,1", false},
      {"iPhone10,3", true}, {"iPod5,1", true},    {"iPod4,1", false},  {"iPad Simulator", true},
      {"x86_64", false},    {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isNewerDevice4iOS(c.model), c.newer) << c.model;
}

// 4.3.1 and 4.4.2 stand on either side of the switch, and "10" has to rank above "4.4" although it
// sorts below it as text.
TEST(Device, SystemBarModeFollowsTheAndroidVersion) {
  struct Case {
    const char* platform;
    const char* version;
    const char* mode;  // "" when left as it was
  } cases[] = {
      {"Android", "4.4.2", "immersiveSticky"}, {"Android", "5.0", "immersiveSticky"},
      {"Android", "10", "immersiveSticky"},    {"Android", "4.3.1", "lowProfile"},
      {"Android", "2.3.6", "lowProfile"},      {"Android", "beta", ""},
      {"Android", "", ""},                     {"Linux", "6.1", ""},
  };
  for (const Case& c : cases) {
    DeviceInfo device{.platformName = c.platform, .platformVersion = c.version};
    myResizeViewport(device);
    EXPECT_EQ(device.systemBarMode, c.mode) << c.platform << " " << c.version;
  }
}

// An iPad2,1 is refused for its model but passes as a simulator; a Linux desktop passes for
// ANDROID unless it lacks high precision shaders.
TEST(Device, SnapshotFiltersNeedAGoodEnoughDevice) {
  struct Case {
    const char* target;
    DeviceInfo device;
    bool usable;
  } cases[] = {
      {"ANDROID", {.platformName = "Linux"}, true},
      {"ANDROID", {.platformName = "Linux", .hasHighPrecisionShaders = false}, false},
      {"ANDROID", {.platformName = "Android", .densityClass = "hdpi"}, false},
      {"ANDROID", {.platformName = "Android", .densityClass = "xxhdpi"}, true},
      {"IOS", {.platformName = "iOS", .model = "iPad2,1"}, false},
      {"IOS", {.platformName = "iOS", .model = "iPad2,1", .isSimulator = true}, true},
      {"IOS", {.platformName = "iOS", .model = "iPhone7,2"}, true},
      {"FIRE", {.platformName = "Android", .densityClass = "xhdpi"}, true},
  };
  for (const Case& c : cases) {
    BuildSwitches switches;
    switches.targetPlatform = c.target;
    EXPECT_EQ(snapshotFiltersUsable(switches, c.device), c.usable)
        << c.target << " " << c.device.platformName << " " << c.device.model << " "
        << c.device.densityClass;
  }
}
