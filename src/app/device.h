// device: what the game asks about the device it runs on.
// The questions only matter on phones and tablets; on the desktop the platform is "Linux"
// (or whatever SDL reports), there is no system bar and no hardware model text.
#pragma once
#include <string>
#include <string_view>

struct DeviceInfo {
  std::string platformName;     // "Android", "iOS", "Linux", …
  std::string platformVersion;  // e.g. "4.4.2"
  std::string model;            // hardware model text, e.g. "iPad3,4"
  bool isSimulator = false;
  std::string densityClass;  // Android display density class ("hdpi", "xhdpi", …)
  bool hasHighPrecisionShaders = true;
  std::string systemBarMode;  // last mode set by myResizeViewport; empty: never set
  std::string language;       // the preferred language in lower case ("de", "pt", …), "" when none
  // The display's approximate pixels per inch, 0 when the platform does not report one (a
  // desktop window is not the display it stands on), and its width in pixels.
  double approximateDpi = 0;
  int displayPixelWidth = 0;

  static DeviceInfo current();
};

// On Android, "immersiveSticky" from version 4.4 on and "lowProfile" before it (the first
// three characters of the version read as a number); other platforms and unreadable
// versions leave the system bar as it is.
void myResizeViewport(DeviceInfo& device);

struct BuildSwitches;

// Whether the liquid may be drawn through the edge filter: the graphics processor must have
// high-precision fragment shaders, an Android display must be at least "xhdpi", and an iOS
// build needs a newer device (or the simulator).
bool snapshotFiltersUsable(const BuildSwitches& switches, const DeviceInfo& device);

// Start-up step A: an iOS build counts an "iPad" (or "iPad Simulator") as a tablet, every
// other build a display wider than 4 inches.
bool isTabletDevice(const BuildSwitches& switches, const DeviceInfo& device);

// Whether an iOS device is new enough for the game's heavier effects.
bool isNewerDevice4iOS(std::string_view model);
bool isNewerDevice4iOS();
