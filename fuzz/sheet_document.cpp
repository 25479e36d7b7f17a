// A sprite-sheet document: read through the shared sheet loader, every sheet's frame table
// made, every sprite built with its body and every animation built on its first frame.
#include "fuzz_scene.h"
#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "loader/nodes/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Scene scene;
  fuzz::writeScratch("images/RV_Fuzz.prvs", fuzz::bytes(data, size));
  RVDocumentLoader& loader = RVDocumentLoader::sharedInstance();
  RVSceneNode& document = loader.sceneNodeForRVDocument("RV_Fuzz.prvs");
  for (const auto& [sheet, entry] : document.sheets) {
    loader.sheetOptionsForImageNamed(sheet, "RV_Fuzz.prvs");
    KPDictionary* sprites = entry->dictForKey("Sheet_Sprites_Info");
    if (!sprites) continue;
    for (const std::string& sprite : sprites->allKeys()) {
      auto built = KPSprite::createSpriteFromRVDocument(sprite, sheet, "RV_Fuzz.prvs");
      if (built.sprite) built.sprite->release();
    }
  }
  for (const auto& [animation, entry] : document.animations) {
    KPArray* frames = entry->arrayForKey("Frames");
    KPDictionary* first = frames ? frames->dictAtIndex(1) : nullptr;
    if (!first) continue;
    auto built = KPSprite::createAnimatedSpriteFromRVDocument(
        first->stringForKey("spriteframe"), entry->stringForKey("SheetName"), "RV_Fuzz.prvs", animation);
    if (built.sprite) built.sprite->release();
  }
  scene.runFrames(3);
  return 0;
}
