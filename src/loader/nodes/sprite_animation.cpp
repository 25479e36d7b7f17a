// The sprite's animation operations and the animated build of a sprite description.
// A sprite holds one animation node per animation and one engine sequence per node; the
// active node does all timing, the engine only shows "frame n of the current sequence".
#include <string>

#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "loader/kp_settings.h"
#include "loader/nodes/animation_node.h"
#include "loader/nodes/rv_document_loader.h"
#include "loader/nodes/sprite.h"
#include "platform/display/image_sheet.h"
#include "platform/runtime/console.h"

namespace {

// The level editor's key when present, else the sprite-sheet document's key of the same meaning.
const char* keyWithFallback(const KPDictionary& properties, const char* levelKey, const char* documentKey) {
  // The conditional binds looser than ||, so the document key is chosen just when it is present
  // and the level key is not. With neither present the level key is returned, and the typed getter
  // that receives it answers for the missing entry.
  return properties.objectForKey(levelKey) || !properties.objectForKey(documentKey) ? levelKey : documentKey;
}

std::string animationNameOf(const KPDictionary& properties) {
  return properties.stringForKey(keyWithFallback(properties, "AnimName", "UniqueName"));
}

bool hasAnimationName(const KPDictionary& properties) {
  return properties.objectForKey("AnimName") || properties.objectForKey("UniqueName");
}

void setAnimationValues(KPAnimationNode& node, const KPDictionary& p) {
  node.kpRepetitions = p.intForKey(keyWithFallback(p, "AnimRepetitions", "Repetitions"));
  node.kpLoop = p.boolForKey(keyWithFallback(p, "AnimLoop", "Loop"));
  node.kpRestoreOriginalFrame = p.boolForKey(keyWithFallback(p, "AnimRestoreOriginalFrame", "RestoreOriginalFrame"));
  node.kpDelayPerUnit = p.floatForKey(keyWithFallback(p, "AnimSpeed", "DelayPerUnit"));
  node.kpAnimAtStart = p.boolForKey(keyWithFallback(p, "AnimAtStart", "StartAtLaunch"));
}

struct BuiltAnimation {
  std::shared_ptr<KPAnimationNode> node;
  std::optional<RVFrameTable> table;
};

// The node is made from the document's own entry, then overlaid with the placement's values, and
// the frame table is looked up by the sheet name the node now holds. An unknown name gives
// nullopt, which the caller treats as fatal for the main animation and as a skip for a further
// one.
std::optional<BuiltAnimation> buildAnimation(const std::string& name, const std::string& document,
                                             const KPDictionary& values) {
  KPDictionary* entry = RVDocumentLoader::sharedInstance().dictionaryForAnimationNamed(name, document);
  if (!entry) return std::nullopt;
  BuiltAnimation built{KPAnimationNode::animationWithDictionary(entry), {}};
  // This has to follow the node's creation: the five settings from the description replace what
  // the document entry supplied.
  setAnimationValues(*built.node, values);
  built.table = RVDocumentLoader::sharedInstance().sheetOptionsForImageNamed(built.node->kpSheetName, document);
  return built;
}

platform::SpriteSequence sequenceOf(const KPAnimationNode& node, const std::optional<RVFrameTable>& table) {
  std::vector<std::string> names;
  if (table) {
    names.reserve(table->frames.size());
    for (const RVFrame& frame : table->frames) names.push_back(frame.spriteName);
  }
  platform::SpriteSequence sequence;
  sequence.name = node.kpUniqueName;
  sequence.frames = node.frameTableFromSheetImageOptionsBasedOnNames(names);
  // The whole run's seconds are spread evenly over the frames: 0.8 s over 4 frames gives 200 ms
  // each. The two lower bounds keep the result above zero and the division valid, so a zero time
  // counts as 1 ms in total and an empty sequence divides by 1.
  sequence.frameMs = {std::max(node.animationTime(), 0.001) * 1000 / std::max<std::size_t>(sequence.frames.size(), 1)};
  sequence.loopCount = node.kpLoop ? 0 : node.kpRepetitions;
  return sequence;
}

std::shared_ptr<platform::ImageSheet> imageSheetOf(const KPAnimationNode& node,
                                                   const std::optional<RVFrameTable>& table) {
  std::vector<platform::SheetFrame> frames;
  if (table)
    for (const RVFrame& f : table->frames) frames.push_back({f.x, f.y, f.width, f.height});
  // When no resource is found, the bare sheet image name is passed to the loader instead of a
  // resolved path.
  const auto path =
      KPSettings::sharedInstance().findResource(KPSettings::sharedInstance().imageFileWithFolder(node.kpSheetImage));
  return platform::ImageSheet::load(path ? path->string() : node.kpSheetImage, std::move(frames));
}

}  // namespace

// Returns null when the description names no animation or the main one cannot be built, so callers
// must test the result. A further animation that fails is left out without stopping the build.
std::unique_ptr<KPSprite> kp_animatedSpriteFromDictionary(const KPDictionary& description) {
  const KPDictionary* properties = description.dictForKey("AnimationsProperties");
  if (!properties || !hasAnimationName(*properties)) return nullptr;
  const std::string document = description.stringForKey("RVSceneName");
  auto main = buildAnimation(animationNameOf(*properties), document, *properties);
  if (!main) {
    platform::console("ERROR: Animation info is nil. Probably animation could not be found.");
    platform::console(
        "ERROR: Probably Ravlin document where this animation was created is in older format. Open it with latest "
        "version of Ravlin and re-save it.");
    return nullptr;
  }
  std::vector<BuiltAnimation> others;
  // Most animated sprites have no further animations: a missing list is no fault.
  KPArray* list = properties->objectForKey("OtherAnimations") ? properties->arrayForKey("OtherAnimations") : nullptr;
  if (list) {
    // The list is read from index 1 up to and including count().
    for (int i = 1; i <= list->count(); ++i) {
      const KPDictionary* other = list->dictAtIndex(i);
      // A further animation may come from another document than the main one, so it must carry its
      // own RVScene; entries without a name or scene are passed over.
      if (!other || !hasAnimationName(*other) || !other->objectForKey("RVScene")) continue;
      if (auto built = buildAnimation(animationNameOf(*other), other->stringForKey("RVScene"), *other))
        others.push_back(std::move(*built));
    }
  }
  // Sequences are built before the nodes are moved into the sprite below, because sequenceOf still
  // reads them. Here the main animation stands first while in the node list it stands last;
  // prepareAnimationNamed pairs node and sequence by name, so the two orders need not agree.
  std::vector<platform::SpriteSequence> sequences{sequenceOf(*main->node, main->table)};
  for (const BuiltAnimation& other : others) sequences.push_back(sequenceOf(*other.node, other.table));
  auto sprite = std::make_unique<KPSprite>(imageSheetOf(*main->node, main->table), std::move(sequences));
  for (BuiltAnimation& other : others) sprite->kpAnimationNodes.push_back(std::move(other.node));
  // Copied rather than moved, since the same node is needed again as the active one. The sprite
  // thus holds it twice, in the list and in kpActiveAnimNode.
  sprite->kpAnimationNodes.push_back(main->node);
  // The nodes keep the sprite's plain address. Returning the unique_ptr does not move the sprite
  // itself, so the address stays valid until the sprite is destroyed.
  for (const auto& node : sprite->kpAnimationNodes) node->ownerSprite = sprite.get();
  sprite->kpActiveAnimNode = main->node;
  return sprite;
}

// The old node is unsubscribed and dropped before the search, so an unknown name leaves the sprite
// with no active animation: playing then does nothing and the frame getter gives -1. With
// duplicate names the first node wins. The prepared animation stays paused until playAnimation.
void KPSprite::prepareAnimationNamed(std::string_view name) {
  if (kpActiveAnimNode) kpActiveAnimNode->unsubscribe();
  kpActiveAnimNode.reset();
  for (const auto& node : kpAnimationNodes) {
    if (node->kpUniqueName != name) continue;
    // The sequence is found by the same unique name that sequenceOf gave it from the node.
    setSequence(name);
    kpActiveAnimNode = node;
    node->prepare();
    node->paused = true;
    return;
  }
}

void KPSprite::playAnimation() {
  if (!kpActiveAnimNode) return;
  // Pausing first stops the engine's own playback and drops an existing subscription, so playing
  // twice in a row does not subscribe the node twice.
  pauseAnimation();
  kpActiveAnimNode->paused = false;
  kpActiveAnimNode->subscribe();
}

void KPSprite::pauseAnimation() {
  if (!kpActiveAnimNode) return;
  pause();
  kpActiveAnimNode->paused = true;
  kpActiveAnimNode->unsubscribe();
}

void KPSprite::restartAnimation() {
  if (!kpActiveAnimNode) return;
  // Frames count from 1, so this rewinds to the first one before playing.
  setAnimationFrame(1);
  playAnimation();
}

// A sprite with no active animation reports itself as paused.
bool KPSprite::isAnimationPaused() const { return !kpActiveAnimNode || kpActiveAnimNode->paused; }

std::string KPSprite::animationName() const {
  return kpActiveAnimNode ? kpActiveAnimNode->kpUniqueName : std::string();
}

int KPSprite::numberOfFrames() const { return kpActiveAnimNode ? kpActiveAnimNode->numberOfFrames() : 0; }

int KPSprite::currentAnimationFrame() const { return kpActiveAnimNode ? kpActiveAnimNode->currentFrame : -1; }

void KPSprite::setAnimationFrame(int n) {
  if (kpActiveAnimNode) kpActiveAnimNode->setCurrentFrame(n);
}

// The number is not wrapped here: on frame 4 of 4 it passes 5 to the node's setCurrentFrame. The
// AndLoop variants choose the wrapped number themselves.
void KPSprite::setNextFrame() {
  if (kpActiveAnimNode) setAnimationFrame(currentAnimationFrame() + 1);
}

void KPSprite::setPreviousFrame() {
  if (kpActiveAnimNode) setAnimationFrame(currentAnimationFrame() - 1);
}

void KPSprite::setNextFrameAndLoop() {
  if (!kpActiveAnimNode) return;
  const int next = currentAnimationFrame() + 1;
  // With 4 frames, stepping on from frame 4 gives 5, which is past the end and becomes 1.
  setAnimationFrame(next > numberOfFrames() ? 1 : next);
}

void KPSprite::setPreviousFrameAndLoop() {
  if (!kpActiveAnimNode) return;
  const int previous = currentAnimationFrame() - 1;
  // With 4 frames, stepping back from frame 1 gives 0, which becomes 4.
  setAnimationFrame(previous < 1 ? numberOfFrames() : previous);
}

bool KPSprite::isAnimationAtLastFrame() const {
  return kpActiveAnimNode && numberOfFrames() == currentAnimationFrame();
}

// The sprite keeps one listener of this kind: the earlier one is taken off before its id is
// overwritten, as without that id it could no longer be removed here.
void KPSprite::setAnimationHasEndedObserver(platform::Signal<platform::Event>::Listener listener) {
  removeAnimationHasEndedObserver();
  animationEndedObserver_ = addEventListener(KPAnimationHasEndedPerSpriteNotification, std::move(listener));
}

void KPSprite::setAnimationHasChangedFrameObserver(platform::Signal<platform::Event>::Listener listener) {
  removeAnimationHasChangedFrameObserver();
  animationFrameObserver_ = addEventListener(KPAnimationFramePerSpriteNotification, std::move(listener));
}

void KPSprite::removeAnimationHasEndedObserver() {
  if (animationEndedObserver_) removeEventListener(animationEndedObserver_);
  // Zero marks an empty slot, so a second removal does nothing.
  animationEndedObserver_ = 0;
}

void KPSprite::removeAnimationHasChangedFrameObserver() {
  if (animationFrameObserver_) removeEventListener(animationFrameObserver_);
  animationFrameObserver_ = 0;
}

// Observers go before the nodes are released, so they hear nothing of the teardown. The active
// node is also in the list, and both references must be dropped before the sprite lets go of it.
void kp_releaseAnimations(KPSprite& sprite) {
  if (sprite.kpActiveAnimNode) sprite.kpActiveAnimNode->ownerSprite = nullptr;
  sprite.removeAnimationHasEndedObserver();
  sprite.removeAnimationHasChangedFrameObserver();
  for (const auto& node : sprite.kpAnimationNodes) node->release();
  sprite.kpAnimationNodes.clear();
  sprite.kpActiveAnimNode.reset();
}
