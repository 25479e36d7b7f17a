// The shared loader settings: the main-layer registry, folders and the image-size cache.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/runtime/console.h"
#include "settings_scope.h"

namespace {

using Lines = std::vector<std::string>;

TEST(LoaderSettings, RemovingAMainLayerKeepsTheOthersInOrder) {
  SettingsScope scope;
  KPSettings& settings = KPSettings::sharedInstance();
  KPLayer layers[3];
  // The reference matters: the registry is compared by address below, so the array elements
  // themselves must be registered, not copies.
  for (const KPLayer& layer : layers) settings.addKPMainLayer(layer);
  settings.removeKPMainLayer(LayerHandle(&layers[0]));
  EXPECT_EQ(settings.liveMainLayers(), (std::vector<KPLayer*>{&layers[1], &layers[2]}));
  // Removing a layer that is no longer registered changes nothing; the count stays at 2 instead of
  // dropping to 1.
  settings.removeKPMainLayer(LayerHandle(&layers[0]));
  EXPECT_EQ(settings.allKPMainLayers.size(), 2u);
}

TEST(LoaderSettings, ImageFilesGoIntoTheImagesFolderWhenOneIsNamed) {
  SettingsScope scope;
  KPSettings& settings = KPSettings::sharedInstance();
  EXPECT_EQ(settings.imageFileWithFolder("cell_sheet.png"), "images/cell_sheet.png");
  EXPECT_EQ(settings.levelsSubfolder(), "levels");
  // Default settings name no folders, so the file name comes back without a prefix and the levels
  // folder is nullopt. The scope puts the game's settings back when it ends.
  settings.appSettings = KappelSettings{};
  EXPECT_EQ(settings.imageFileWithFolder("cell_sheet.png"), "cell_sheet.png");
  EXPECT_EQ(settings.levelsSubfolder(), std::nullopt);
}

TEST(LoaderSettings, ImageSizesAreMeasuredOnceFromEitherFolder) {
  SettingsScope scope;
  KPSettings& settings = KPSettings::sharedInstance();
  const auto copied = std::filesystem::path(testing::TempDir()) / "size_once";
  std::filesystem::create_directories(copied / "images");
  std::filesystem::copy_file(fixturePath("resources/images/cell_sheet.png"), copied / "images/cell_sheet.png",
                             std::filesystem::copy_options::overwrite_existing);
  // Works on a copy, since the image is deleted after its first measurement.
  settings.resourceDir = copied;

  platform::ConsoleCapture console;
  EXPECT_EQ(settings.sizeForImageFile("images/cell_sheet.png"), (KPSize{64, 32}));
  // With the file gone, the same size on the next line can only be a remembered one.
  std::filesystem::remove(copied / "images/cell_sheet.png");
  EXPECT_EQ(settings.sizeForImageFile("images/cell_sheet.png"), (KPSize{64, 32}));  // from the cache
  EXPECT_EQ(settings.sizeForImageFile("images/app_sheet.png"), (KPSize{16, 8}));    // the application's folder
  EXPECT_TRUE(console.lines().empty());

  EXPECT_EQ(settings.sizeForImageFile("images/missing.png"), (KPSize{}));
  // Failures are remembered too: two calls return the default size, but only the first prints.
  // Without that, a missing image would add a line on every request.
  EXPECT_EQ(settings.sizeForImageFile("images/missing.png"), (KPSize{}));
  EXPECT_EQ(console.lines(), (Lines{"Could not read the size of image file images/missing.png"}));
}

}  // namespace
