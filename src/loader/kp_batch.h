// kp_batch: KPBatch, a display group of the sprites cut from one sheet image. It holds
// sprites only (other node types are refused with a line each). Its unique name is
// "UniqueName", else "SheetName", else "UntitledBatch_" + a counter that runs over the whole
// program run.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "loader/kp_node.h"
#include "platform/display/group.h"

class KPDictionary;
class KPSprite;

class KPBatch : public platform::Group, public KPNode {
 public:
  KPBatch();
  ~KPBatch() override;

  static std::unique_ptr<KPBatch> batchWithDictionary(const KPDictionary& description);
  void addBatchChildFromDictionary(const KPDictionary* description);
  void addChild(std::unique_ptr<platform::DisplayObject> node, int zOrder = 0);
  void addChild(platform::DisplayObject& node, int zOrder = 0);
  void release() override;

  KPSprite* spriteWithUniqueName(std::string_view name) const;
  std::vector<KPSprite*> allSprites() const;
  std::vector<KPSprite*> spritesWithTag(int tag) const;

  std::string kpImagePath;  // the sheet image
};
