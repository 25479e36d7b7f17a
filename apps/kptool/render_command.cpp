// kptool render FILE.pkps OUT.png [--frames N] [--at X Y]: the document as the game builds it,
// drawn at one pixel per point into the 320 x 480 content area, after N frames when asked, with
// its main layer's origin at (X, Y) when asked.
#include <iostream>

#include "inspect_scene.h"
#include "loader/kp_layer.h"

int kptoolRender(const KptoolContext& context) {
  std::vector<std::string> words = context.arguments;
  int frames = 0;
  std::optional<LayerPlace> at;
  if (!takeFramesOption(words, frames) || !takeAtOption(words, at) || words.size() != 2) {
    std::cerr << "usage: kptool render FILE.pkps OUT.png [--frames N] [--at X Y]\n";
    return kKptoolUsage;
  }
  std::optional<InspectScene> scene = loadInspectScene(context, words[0], frames);
  if (!scene) return kKptoolFailed;
  if (at && scene->loader->mainKPLayer) scene->loader->mainKPLayer->setPosition(at->x, at->y);
  if (!scene->host->saveScreenshot(words[1])) {
    std::cerr << "kptool: cannot write " << words[1] << "\n";
    return kKptoolFailed;
  }
  return kKptoolOk;
}
