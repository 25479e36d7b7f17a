/*
 * Answers what the device can do from the plain fields of a DeviceInfo and, for some questions,
 * the platform family the game was built for. No question keeps state, so a test can pass a record
 * it filled by hand. Only myResizeViewport changes the record it is given.
 */
#include "app/device.h"

#include "app/build_switches.h"
#include "app/localization_languages.h"
#include "platform/runtime/system_info.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // plain char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool startsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&](std::string_view prefix) { return text.starts_with(prefix); });
}

}  // namespace

DeviceInfo DeviceInfo::current() {
  DeviceInfo device;
  device.platformName = platform::operatingSystemName();
  device.language = deviceLanguage();
  return device;
}

void myResizeViewport(DeviceInfo& device) {
  if (device.platformName != "Android") return;
  const std::string_view head = std::string_view(device.platformVersion).substr(0, 3);
  double version = 0;
  const auto [end, error] = std::from_chars(head.data(), head.data() + head.size(), version);
  // The whole piece must be a number: "4.4.2" is cut to "4.4" and passes, while "4.x" stops at the
  // x and an empty version fails, so both leave the mode alone.
  if (error != std::errc() || end != head.data() + head.size()) return;
  device.systemBarMode = version >= 4.4 ? "immersiveSticky" : "lowProfile";
}

// The comma in each prefix ends the model number, so "iPad1,1" counts as old but "iPad13,4" does
// not.
bool isNewerDevice4iOS(std::string_view model) {
  const std::string text = lowerCase(model);
  if (text.starts_with("ipad")) return !startsWithAny(text, {"ipad1,", "ipad2,", "ipad3,"});
  if (text.starts_with("iphone"))
    return !startsWithAny(text, {"iphone1,", "iphone2,", "iphone3,", "iphone4,", "iphone5,"});
  if (text.starts_with("ipod")) return !startsWithAny(text, {"ipod1,", "ipod2,", "ipod3,", "ipod4,"});
  return false;
}

bool isNewerDevice4iOS() { return isNewerDevice4iOS(DeviceInfo::current().model); }

bool snapshotFiltersUsable(const BuildSwitches& switches, const DeviceInfo& device) {
  if (!device.hasHighPrecisionShaders) return false;
  if (device.platformName == "Android" &&
      !(device.densityClass == "xhdpi" || device.densityClass == "xxhdpi" || device.densityClass == "xxxhdpi"))
    return false;
  if (switches.targetPlatform == "IOS" && !isNewerDevice4iOS(device.model) && !device.isSimulator) return false;
  return true;
}

bool isTabletDevice(const BuildSwitches& switches, const DeviceInfo& device) {
  if (switches.targetPlatform == "IOS") return device.model == "iPad" || device.model == "iPad Simulator";
  constexpr double kTabletInches = 4;
  // 1080 pixels at 240 per inch are 4.5 inches, a tablet; at 360 they are 3. An unknown density of
  // 0 is never divided by and counts as no tablet.
  return device.approximateDpi > 0 && device.displayPixelWidth / device.approximateDpi > kTabletInches;
}
