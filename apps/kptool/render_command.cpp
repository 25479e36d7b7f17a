// kptool render FILE.pkps OUT.png [--frames N] [--at X Y] [--composed]: the document as the game
// builds it, drawn at one pixel per point into the 320 x 480 content area, after N frames when
// asked, with its main layer's origin at (X, Y) when asked.
// --composed draws a menu document the way the menus show it at rest: its background colour
// removed, on the grey screen, over the big wheel turned to the screen's angle, with the small
// gear at the top and the brake where the screen puts it.
#include <iostream>
#include <string_view>

#include "inspect_scene.h"
#include "loader/kp_layer.h"
#include "loader/kp_settings.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"

namespace {

constexpr double kHubX = 160, kHubY = 1919.924;

// Where the wheel and the brake stand while a screen is shown; documents off the wheel (comic,
// result) get the main menu's picture without a brake.
struct WheelPose {
  std::string_view documentPrefix;
  double angle;
  bool brake;
  double brakeX, brakeY;
};
constexpr WheelPose kWheelPoses[] = {
    {"MenuSettings", 348, true, 55.5, 27.3},
    {"MenuChooseWorld", 348, true, 55.5, 27.3},
    {"MenuAbout", 336, true, 58.5, 26},
    {"MenuChoosePrison", 336, true, 58.5, 26},
};

WheelPose poseFor(std::string_view file) {
  const std::string_view name = file.substr(file.find_last_of('/') + 1);
  for (const WheelPose& pose : kWheelPoses)
    if (name.starts_with(pose.documentPrefix)) return pose;
  return {"", 0, false, 0, 0};
}

bool takeComposedOption(std::vector<std::string>& words) {
  for (auto word = words.begin(); word != words.end(); ++word)
    if (*word == "--composed") {
      words.erase(word);
      return true;
    }
  return false;
}

// Puts the grey screen, the wheel, the gear and the brake under everything the scene shows.
bool composeMenuBackdrop(const KptoolContext& context, InspectScene& scene, std::string_view file,
                         std::unique_ptr<KappelLoader>& wheel) {
  scene.loader->removeBackgroundColor();
  platform::Group& stage = *scene.host->engine().stage;
  const WheelPose pose = poseFor(file);

  wheel = KappelLoader::initWithContentOfFile("MenuMainBigWheel.pkps", context.resources);
  if (!wheel->isLoaded()) {
    std::cerr << "kptool: MenuMainBigWheel.pkps could not be loaded\n";
    return false;
  }
  wheel->instantiateSprites();
  wheel->removeBackgroundColor();
  if (!wheel->mainKPLayer()) return false;
  wheel->mainKPLayer()->setPosition(kHubX, kHubY);
  wheel->mainKPLayer()->setRotation(pose.angle);

  constexpr std::string_view kSheet = "RV_MenuElements_New", kDocument = "RV_MenuElements_New.prvs";
  KPSprite::Created gear = KappelLoader::createSpriteFromRVDocument(nullptr, "SmallGearWheelMain", kSheet, kDocument);
  KPSprite::Created brake =
      KappelLoader::createSpriteFromRVDocument(nullptr, "WheelBrakeBackButton", kSheet, kDocument);
  if (!gear.owned || !brake.owned) return false;
  gear.owned->setPosition(218, -30);
  gear.owned->setRotation(-21.5 * pose.angle);
  brake.owned->setPosition(pose.brakeX, pose.brakeY);
  brake.owned->setVisible(pose.brake);

  // Bottom to top: grey, wheel, gear, brake, then the document.
  stage.insert(0, std::move(brake.owned));
  stage.insert(0, std::move(gear.owned));
  stage.insert(0, *wheel->mainKPLayer());
  auto grey = std::make_unique<platform::Rect>(16, 16);
  grey->setPosition(160, 240);
  grey->setScale(20, 30);
  constexpr float kGrey = 208.0f / 255.0f;
  grey->setFillColor({kGrey, kGrey, kGrey, 1});
  stage.insert(0, std::move(grey));
  return true;
}

}  // namespace

int kptoolRender(const KptoolContext& context) {
  std::vector<std::string> words = context.arguments;
  int frames = 0;
  std::optional<LayerPlace> at;
  const bool composed = takeComposedOption(words);
  if (!takeFramesOption(words, frames) || !takeAtOption(words, at) || words.size() != 2) {
    std::cerr << "usage: kptool render FILE.pkps OUT.png [--frames N] [--at X Y] [--composed]\n";
    return kKptoolUsage;
  }
  std::optional<InspectScene> scene = loadInspectScene(context, words[0], frames);
  if (!scene) return kKptoolFailed;
  if (at && scene->loader->mainKPLayer()) scene->loader->mainKPLayer()->setPosition(at->x, at->y);
  std::unique_ptr<KappelLoader> wheel;
  if (composed && !composeMenuBackdrop(context, *scene, words[0], wheel)) return kKptoolFailed;
  const bool saved = scene->host->saveScreenshot(words[1]);
  if (wheel) wheel.reset();  // before the scene's engine goes
  if (!saved) {
    std::cerr << "kptool: cannot write " << words[1] << "\n";
    return kKptoolFailed;
  }
  return kKptoolOk;
}
