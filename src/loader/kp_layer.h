// kp_layer: KPLayer, a display group of a document that holds layers, batches, sprites and
// beziers, built from its description's "Children" in order (later children draw on top;
// "ZOrder" is kept but does not reorder). Lookups walk the children in display order and
// return the first match: a name lookup looks at each child and descends into child batches
// and layers where they stand, so the first match in document order wins. Tag lookups stay
// out of nested layers. Unnamed layers are "UntitledLayer_" + a counter that runs over the
// whole program run.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "loader/kp_node.h"
#include "platform/display/display.h"
#include "platform/display/group.h"

class KPDictionary;
class KPBatch;
class KPSprite;

class KPLayer : public platform::Group, public KPNode {
 public:
  KPLayer();
  ~KPLayer() override;

  static std::unique_ptr<KPLayer> layerWithDictionary(const KPDictionary& description);
  // Builds the child a description stands for ("KPBatch", "KPSprite", "KPBezier" or "KPLayer")
  // and appends it; other types and a missing description add nothing.
  void addLayerChildFromDictionary(const KPDictionary* description);
  // Appends on top; the z order is not used. The child takes this layer's loader.
  void addChild(std::unique_ptr<platform::DisplayObject> node, int zOrder = 0);
  void addChild(platform::DisplayObject& node, int zOrder = 0);

  bool isMainLayer() const { return kpIsMainLayer; }
  // Removes every child (nodes through their own release), then the layer itself.
  void release() override;

  KPLayer* layerWithUniqueName(std::string_view name) const;
  KPBatch* batchWithUniqueName(std::string_view name) const;
  KPSprite* spriteWithUniqueName(std::string_view name) const;
  // Beziers are built by the bezier node; they answer as nodes of type "KPBezier".
  KPTaggedNode* bezierWithUniqueName(std::string_view name) const;
  std::vector<KPLayer*> allLayers() const;
  std::vector<KPBatch*> allBatches() const;
  std::vector<KPSprite*> allSprites() const;
  std::vector<KPTaggedNode*> allBeziers() const;
  std::vector<KPSprite*> spritesWithTag(int tag) const;
  std::vector<KPTaggedNode*> beziersWithTag(int tag) const;

  bool kpIsMainLayer = false;
};

using LayerHandle = platform::TypedHandle<KPLayer>;

// The children of a group that are document nodes, with their kind.
KPNode* kp_nodeOf(platform::DisplayObject& object);
// Removes a group's children, each node through its own release, anything else directly.
void kp_releaseChildren(platform::Group& group);
// Gives a node added to a group the group's loader.
void kp_inheritLoader(platform::DisplayObject& child, KappelLoader* loader);
