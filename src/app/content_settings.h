// content_settings: the application configuration the platform reads before the game starts.
#pragma once
#include <array>
#include <string_view>

#include "loader/kappel_settings.h"

namespace contentSettings {

inline constexpr int kWidth = 320;  // points, portrait
inline constexpr int kHeight = 480;
inline constexpr std::string_view kScale = "zoomEven";  // fill, keep the aspect, crop
inline constexpr int kFramesPerSecond = 60;
inline constexpr bool kAntialias = false;
inline constexpr std::string_view kXAlign = "center";
inline constexpr std::string_view kYAlign = "center";

// An image file's optional variants: one is used when the device's pixels per content point
// reach its threshold.
struct ImageSuffix {
  std::string_view suffix;
  double scaleThreshold;
};
inline constexpr std::array<ImageSuffix, 5> kImageSuffixes{
    {{"@2x", 1.5}, {"-hd", 1.5}, {"@3x", 2.2}, {"-ipadhd", 2.7}, {"@4x", 2.7}}};

// "KappelSettings": the loader keeps the folder names, as it reads them.
inline constexpr std::string_view kImagesSubfolder = gameImagesSubfolder;
inline constexpr std::string_view kLevelsSubfolder = gameLevelsSubfolder;

}  // namespace contentSettings
