/*
 * Builds a group of sprites from a parsed description and looks those sprites up again by name or
 * tag. batchWithDictionary fills the batch's own fields first, then passes each child description
 * through addBatchChildFromDictionary to addChild, which inserts the node and hands on the batch's
 * loader. The lookups keep no index: they walk the group's children at each call and return
 * borrowed pointers.
 */
#include "loader/kp_batch.h"

#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "loader/kp_layer.h"
#include "loader/nodes/sprite.h"
#include "platform/runtime/console.h"

namespace {

int untitledBatches = 0;  // never reset: names stay unique over the whole run

// Visits direct children only, in index order. Children that are not KPSprite, or whose kpNodeType
// is empty, are passed over.
template <class F>
void forEachSprite(const platform::Group& group, F&& visit) {
  for (std::size_t i = 0; i < group.numChildren(); ++i)
    if (auto* sprite = dynamic_cast<KPSprite*>(&group.child(i)); sprite && !sprite->kpNodeType.empty()) visit(*sprite);
}

}  // namespace

KPBatch::KPBatch() { kpNodeType = "KPBatch"; }
KPBatch::~KPBatch() = default;

std::unique_ptr<KPBatch> KPBatch::batchWithDictionary(const KPDictionary& description) {
  auto batch = std::make_unique<KPBatch>();
  batch->kpImagePath = description.stringForKey("SheetImage");
  batch->kpZOrder = description.intForKey("ZOrder");
  // Presence is tested through objectForKey because stringForKey prints a line for a missing key.
  // A key that is present wins even if its text is empty. Two batches with neither key become
  // "UntitledBatch_0" and "UntitledBatch_1" when they are the first such in the run.
  if (description.objectForKey("UniqueName"))
    batch->kpUniqueName = description.stringForKey("UniqueName");
  else if (description.objectForKey("SheetName"))
    batch->kpUniqueName = description.stringForKey("SheetName");
  else
    batch->kpUniqueName = "UntitledBatch_" + std::to_string(untitledBatches++);
  kp_attachCustomClass(*batch, description);
  // A list element that yields no dictionary arrives as null and is skipped by the callee.
  if (const KPObject* children = description.objectForKey("Children"); children && children->type() == KP_ARRAY_TYPE)
    if (const KPArray* list = children->arrayValue())
      for (int i = 1; i <= list->count(); ++i) batch->addBatchChildFromDictionary(list->dictAtIndex(i));
  return batch;
}

void KPBatch::addBatchChildFromDictionary(const KPDictionary* description) {
  if (!description) return;
  const std::string type = description->stringForKey("NodeType");
  if (type == "KPSprite") {
    if (auto sprite = KPSprite::spriteWithDictionary(*description)) addChild(std::move(sprite));
  } else if (type == "KPBezier" || type == "KPBatch" || type == "KPLayer") {
    // Only these three types are reported; other unknown types are dropped without a line.
    platform::console("ERROR: Batch nodes should not have " + type + " as children.");
  }
}

void KPBatch::addChild(std::unique_ptr<platform::DisplayObject> node, int) {
  if (!node) return;
  // The node is moved into the group first; the reference insert returns is then used to pass on
  // the loader. The z-order argument has no effect.
  kp_inheritLoader(insert(std::move(node)), kpParentLoader);
}

void KPBatch::addChild(platform::DisplayObject& node, int) {
  insert(node);
  kp_inheritLoader(node, kpParentLoader);
}

void KPBatch::release() {
  kp_releaseChildren(*this);
  // Leaving the parent comes last, so no member is touched after removeSelf.
  if (parent()) removeSelf();
}

KPSprite* KPBatch::spriteWithUniqueName(std::string_view name) const {
  KPSprite* found = nullptr;
  forEachSprite(*this, [&](KPSprite& sprite) {
    // The walk cannot stop early, so the test on found keeps the first match when names repeat.
    if (!found && sprite.kpUniqueName == name) found = &sprite;
  });
  return found;
}

std::vector<KPSprite*> KPBatch::allSprites() const {
  std::vector<KPSprite*> sprites;
  forEachSprite(*this, [&](KPSprite& sprite) { sprites.push_back(&sprite); });
  return sprites;
}

std::vector<KPSprite*> KPBatch::spritesWithTag(int tag) const {
  std::vector<KPSprite*> sprites;
  forEachSprite(*this, [&](KPSprite& sprite) {
    if (sprite.kpTag == tag) sprites.push_back(&sprite);
  });
  return sprites;
}
