/*
 * Builds a layer subtree from its description, answers lookups on it and takes it down again.
 * Building recurses: a layer makes each child from its dictionary, and a nested layer goes through
 * the same factory. Lookups share two walkers that classify each display child by its node type,
 * so objects that are no document node match nothing. Teardown runs children first and lets each
 * node release itself.
 */
#include "loader/kp_layer.h"

#include "loader/kp_array.h"
#include "loader/kp_batch.h"
#include "loader/kp_dictionary.h"
#include "loader/nodes/bezier.h"
#include "loader/nodes/sprite.h"

namespace {

int untitledLayers = 0;  // never reset: names stay unique over the whole run

// One child of a layer seen as the node kind it is; all null for objects that are no node.
struct Child {
  KPLayer* layer = nullptr;
  KPBatch* batch = nullptr;
  KPSprite* sprite = nullptr;
  KPTaggedNode* bezier = nullptr;
};

Child classify(platform::DisplayObject& object) {
  KPNode* node = kp_nodeOf(object);
  if (!node) return {};
  // The type name picks the branch and the cast then confirms the class; a name that does not fit
  // the object leaves every pointer null.
  if (node->kpNodeType == "KPLayer") return {dynamic_cast<KPLayer*>(node)};
  if (node->kpNodeType == "KPBatch") return {nullptr, dynamic_cast<KPBatch*>(node)};
  if (node->kpNodeType == "KPSprite") return {nullptr, nullptr, dynamic_cast<KPSprite*>(node)};
  if (node->kpNodeType == "KPBezier") return {nullptr, nullptr, nullptr, dynamic_cast<KPTaggedNode*>(node)};
  return {};
}

// Calls visit for each child in display order until it returns a non-null result.
template <class R, class F>
R* firstOf(const platform::Group& group, F&& visit) {
  // A null from visit means keep looking, so a subtree without a match does not end the walk.
  for (std::size_t i = 0; i < group.numChildren(); ++i)
    if (R* found = visit(classify(group.child(i)))) return found;
  return nullptr;
}

template <class F>
void forEachChild(const platform::Group& group, F&& visit) {
  for (std::size_t i = 0; i < group.numChildren(); ++i) visit(classify(group.child(i)));
}

}  // namespace

KPNode* kp_nodeOf(platform::DisplayObject& object) {
  // DisplayObject and KPNode are unrelated bases, so it takes a dynamic_cast to get from one to
  // the other. A node whose type name is still empty counts as no node.
  KPNode* node = dynamic_cast<KPNode*>(&object);
  return node && !node->kpNodeType.empty() ? node : nullptr;
}

void kp_releaseChildren(platform::Group& group) {
  while (group.numChildren() > 0) {
    // The count tells whether release() already took the child out. The reference may be stale by
    // then, so child(0) is fetched anew. Each round must remove a child, or the loop would not
    // end.
    const std::size_t before = group.numChildren();
    platform::DisplayObject& first = group.child(0);
    if (KPNode* node = kp_nodeOf(first)) node->release();
    if (group.numChildren() == before) group.remove(group.child(0));
  }
}

void kp_inheritLoader(platform::DisplayObject& child, KappelLoader* loader) {
  if (KPNode* node = kp_nodeOf(child)) node->kpParentLoader = loader;
}

KPLayer::KPLayer() { kpNodeType = "KPLayer"; }
KPLayer::~KPLayer() = default;

std::unique_ptr<KPLayer> KPLayer::layerWithDictionary(const KPDictionary& description) {
  auto layer = std::make_unique<KPLayer>();
  // The counter moves only for unnamed layers, and before the children are built: in a fresh run
  // an unnamed layer gets UntitledLayer_0 and an unnamed layer inside it UntitledLayer_1.
  layer->kpUniqueName = description.objectForKey("UniqueName") ? description.stringForKey("UniqueName")
                                                               : "UntitledLayer_" + std::to_string(untitledLayers++);
  kp_attachCustomClass(*layer, description);
  layer->kpZOrder = description.intForKey("ZOrder");
  // The code is checked first because arrayValue() prints a console line on a mismatch; its result
  // can still be null when the object has no content. Without a list the layer stays empty.
  if (const KPObject* children = description.objectForKey("Children"); children && children->type() == KP_ARRAY_TYPE)
    if (const KPArray* list = children->arrayValue())
      for (int i = 1; i <= list->count(); ++i) layer->addLayerChildFromDictionary(list->dictAtIndex(i));
  return layer;
}

void KPLayer::addLayerChildFromDictionary(const KPDictionary* description) {
  if (!description) return;
  const std::string type = description->stringForKey("NodeType");
  if (type == "KPBatch")
    addChild(KPBatch::batchWithDictionary(*description));
  else if (type == "KPSprite")
    addChild(KPSprite::spriteWithDictionary(*description));
  else if (type == "KPBezier")
    addChild(KPBezier::bezierWithDictionary(*description));
  else if (type == "KPLayer")
    addChild(layerWithDictionary(*description));
}

void KPLayer::addChild(std::unique_ptr<platform::DisplayObject> node, int) {
  if (!node) return;
  // The pointer is empty after the move, so the loader goes to the reference insert returns. Only
  // the child itself takes it, not nodes already below it.
  kp_inheritLoader(insert(std::move(node)), kpParentLoader);
}

void KPLayer::addChild(platform::DisplayObject& node, int) {
  insert(node);
  kp_inheritLoader(node, kpParentLoader);
}

void KPLayer::release() {
  // Children go while the layer is still in place; nothing here touches the layer after
  // removeSelf.
  kp_releaseChildren(*this);
  if (parent()) removeSelf();
}

KPLayer* KPLayer::layerWithUniqueName(std::string_view name) const {
  return firstOf<KPLayer>(*this, [&](const Child& c) -> KPLayer* {
    if (!c.layer) return nullptr;
    // A child's own name is tested before its subtree, depth first; the layer that is asked is not
    // tested itself.
    return c.layer->kpUniqueName == name ? c.layer : c.layer->layerWithUniqueName(name);
  });
}

KPBatch* KPLayer::batchWithUniqueName(std::string_view name) const {
  return firstOf<KPBatch>(*this, [&](const Child& c) -> KPBatch* {
    if (c.batch && c.batch->kpUniqueName == name) return c.batch;
    return c.layer ? c.layer->batchWithUniqueName(name) : nullptr;
  });
}

KPSprite* KPLayer::spriteWithUniqueName(std::string_view name) const {
  return firstOf<KPSprite>(*this, [&](const Child& c) -> KPSprite* {
    if (c.sprite) return c.sprite->kpUniqueName == name ? c.sprite : nullptr;
    if (c.batch) return c.batch->spriteWithUniqueName(name);
    return c.layer ? c.layer->spriteWithUniqueName(name) : nullptr;
  });
}

KPTaggedNode* KPLayer::bezierWithUniqueName(std::string_view name) const {
  return firstOf<KPTaggedNode>(*this, [&](const Child& c) -> KPTaggedNode* {
    if (c.bezier && c.bezier->kpUniqueName == name) return c.bezier;
    return c.layer ? c.layer->bezierWithUniqueName(name) : nullptr;
  });
}

std::vector<KPLayer*> KPLayer::allLayers() const {
  std::vector<KPLayer*> layers;
  forEachChild(*this, [&](const Child& c) {
    if (c.layer) layers.push_back(c.layer);
  });
  return layers;
}

std::vector<KPBatch*> KPLayer::allBatches() const {
  std::vector<KPBatch*> batches;
  forEachChild(*this, [&](const Child& c) {
    if (c.batch) batches.push_back(c.batch);
  });
  return batches;
}

// Unlike allLayers, allBatches and allBeziers, which list direct children only, this one descends.
// Display order holds because the sprites of a batch or layer are added where it stands.
std::vector<KPSprite*> KPLayer::allSprites() const {
  std::vector<KPSprite*> sprites;
  forEachChild(*this, [&](const Child& c) {
    std::vector<KPSprite*> inner;
    if (c.sprite)
      sprites.push_back(c.sprite);
    else if (c.batch)
      inner = c.batch->allSprites();
    else if (c.layer)
      inner = c.layer->allSprites();
    sprites.insert(sprites.end(), inner.begin(), inner.end());
  });
  return sprites;
}

std::vector<KPTaggedNode*> KPLayer::allBeziers() const {
  std::vector<KPTaggedNode*> beziers;
  forEachChild(*this, [&](const Child& c) {
    if (c.bezier) beziers.push_back(c.bezier);
  });
  return beziers;
}

std::vector<KPSprite*> KPLayer::spritesWithTag(int tag) const {
  std::vector<KPSprite*> sprites;
  forEachChild(*this, [&](const Child& c) {
    if (c.sprite && c.sprite->kpTag == tag) sprites.push_back(c.sprite);
    if (c.batch) {
      const auto tagged = c.batch->spritesWithTag(tag);
      sprites.insert(sprites.end(), tagged.begin(), tagged.end());
    }
  });
  return sprites;
}

std::vector<KPTaggedNode*> KPLayer::beziersWithTag(int tag) const {
  std::vector<KPTaggedNode*> beziers;
  forEachChild(*this, [&](const Child& c) {
    if (c.bezier && c.bezier->kpTag == tag) beziers.push_back(c.bezier);
  });
  return beziers;
}
