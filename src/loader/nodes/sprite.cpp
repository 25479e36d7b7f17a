/*
 * Turns a description dictionary into a display object with its placement, body, custom class,
 * path defaults and animation, and takes it apart again. spriteWithDictionary is the common path:
 * the creators that start from a sprite-sheet document complete a description, pass it through
 * there and hand the result to placed, which settles who owns it. The build order matters, since
 * the body depends on the sheet names and the scale being set. Later scale changes rebuild the
 * body from the description copy kept on the sprite.
 */
#include "loader/nodes/sprite.h"

#include <algorithm>

#include "loader/kp_dictionary.h"
#include "loader/kp_layer.h"
#include "loader/kp_settings.h"
#include "loader/nodes/animation_node.h"
#include "loader/nodes/body.h"
#include "loader/nodes/fixture.h"
#include "loader/nodes/joint.h"
#include "loader/nodes/path_node.h"
#include "loader/nodes/rv_document_loader.h"
#include "platform/runtime/console.h"

namespace {

int untitledSprites = 0;  // never reset: names stay unique over the whole run

std::string optionalText(const KPDictionary& description, std::string_view key) {
  return description.objectForKey(key) ? description.stringForKey(key) : std::string();
}

// Document tints are 0..1 components handed over on a 0..255 scale, as the editor's runtime
// did; anything above 1/255 therefore shows untinted.
float tintComponent(double component) { return static_cast<float>(std::clamp(component * 255, 0.0, 1.0)); }

// The body description: the sprite's own, or its sheet entry's when it says "HandledByRV".
const KPDictionary* physicsDescription(const KPDictionary& description, const KPSprite& sprite) {
  const KPDictionary* own = description.dictForKey("PhysicProperties");
  if (!own || !own->objectForKey("HandledByRV") || !own->boolForKey("HandledByRV")) return own;
  // The names come from the sprite, not from the description, so spriteWithDictionary has to set
  // them before calling here.
  const KPDictionary* entry = RVDocumentLoader::sharedInstance().dictionaryForSpriteNamed(
      sprite.rvSpriteName, sprite.rvSheetName, sprite.rvSceneName);
  const KPDictionary* shared = entry ? entry->dictForKey("PhysicProperties") : nullptr;
  // When the sheet entry is missing or has no body description, the sprite's own one still serves.
  return shared ? shared : own;
}

}  // namespace

KPSprite::KPSprite(std::shared_ptr<platform::ImageSheet> sheet, std::vector<platform::SpriteSequence> sequences,
                   double width, double height)
    : platform::AnimatedSprite(std::move(sheet), std::move(sequences), width, height) {
  kpNodeType = "KPSprite";
}

// A sprite destroyed without release still loses its body: the platform removes bodies with
// their display objects.
KPSprite::~KPSprite() = default;

std::unique_ptr<KPSprite> KPSprite::stillImage(const KPDictionary& description) {
  const std::string spriteName = description.stringForKey("RVSpriteName");
  const std::string sheetName = description.stringForKey("RVSheetName");
  const std::string sceneName = description.stringForKey("RVSceneName");
  RVDocumentLoader& documents = RVDocumentLoader::sharedInstance();
  // The result is dropped. What remains is the console line for a missing entry and the loader's
  // memo, which physicsDescription hits if it asks for the same names next.
  if (!description.objectForKey("IsRVSprite")) documents.dictionaryForSpriteNamed(spriteName, sheetName, sceneName);
  const auto table = documents.sheetOptionsForImageNamed(sheetName, sceneName);
  if (!table) return nullptr;

  std::vector<platform::SheetFrame> frames;
  platform::SpriteSequence still{"default", {}, {}, 0};
  for (const RVFrame& frame : table->frames) {
    frames.push_back({frame.x, frame.y, frame.width, frame.height});
    // The sequence lists the sheet's frames by 1-based number: size() is read after the push, so
    // the first frame gives 1. Frames keep the table's order, which is why the number from
    // frameNumberForSprite picks the right one below.
    still.frames.push_back(static_cast<int>(frames.size()));
  }
  const int shown = table->frameNumberForSprite(spriteName);
  const KPSettings& settings = KPSettings::sharedInstance();
  const std::string image = settings.imageFileWithFolder(description.stringForKey("SheetImage"));
  const auto found = settings.findResource(image);
  auto sheet = platform::ImageSheet::load(found ? found->string() : image, std::move(frames));
  const platform::SheetFrame& size = sheet->frame(shown);
  auto sprite = std::make_unique<KPSprite>(sheet, std::vector{still}, size.shownWidth(), size.shownHeight());
  sprite->setFrame(shown);
  return sprite;
}

void KPSprite::applyTextureProperties(const KPDictionary& texture) {
  const KPSize scale = texture.sizeForKey("Scale");
  kpScaleWidth = scale.width;
  kpScaleHeight = scale.height;
  // Flips are kept as signs: a Scale of 2 by 1 with FlipX gives kpScaleWidth -2 and kpScaleHeight
  // 1.
  if (texture.boolForKey("FlipX")) kpScaleWidth = -kpScaleWidth;
  if (texture.boolForKey("FlipY")) kpScaleHeight = -kpScaleHeight;
  // Multiplies onto the scale the display object already has; assigning would discard that.
  setScale(xScale() * kpScaleWidth, yScale() * kpScaleHeight);
  setRotation(texture.floatForKey("Angle"));
  setAlpha(texture.floatForKey("Opacity"));
  setVisible(texture.boolForKey("IsDrawable"));
  const KPPoint position = texture.pointForKey("Position");
  setPosition(position.x, position.y);
  const KPRect color = texture.rectForKey("Color");
  // The colour is stored as a rectangle: origin x, origin y and width are its three components in
  // order, and the height is not read.
  setFillColor({tintComponent(color.origin.x), tintComponent(color.origin.y), tintComponent(color.size.width), 1});
}

bool KPSprite::placementUsable() const {
  // Reads the values back from the display object, so a product of two scales that leaves the
  // range is caught too.
  for (const double value : {x(), y(), xScale(), yScale(), rotation()})
    if (!kp_isUsableLength(value)) return false;
  return true;
}

// Only copies settings; no path node is made here. A sprite without PathProperties keeps the field
// defaults, such as a speed of 0.2.
void KPSprite::readPathDefaults(const KPDictionary& path) {
  kpPathUniqueName = path.stringForKey("PathName");
  pathDefaultSpeed = path.floatForKey("PathSpeed");
  pathDefaultStartPoint = path.intForKey("PathStartPoint");
  pathDefaultIsCyclic = path.boolForKey("PathIsCyclic");
  pathDefaultRestartOtherEnd = path.boolForKey("PathOtherEnd");
  pathDefaultOrientation = path.intForKey("PathOrientation");
  pathDefaultFlipX = path.boolForKey("PathFlipX");
  pathDefaultFlipY = path.boolForKey("PathFlipY");
  pathDefaultRelativeMove = path.boolForKey("PathMoveDelta");
  pathDefaultStartAtLaunch = path.boolForKey("PathStartAtLaunch");
}

std::unique_ptr<KPSprite> KPSprite::spriteWithDictionary(const KPDictionary& description) {
  const KPDictionary* given = description.dictForKey("TextureProperties");
  const auto none = KPDictionary::emptyDictionary();
  const KPDictionary& texture = given ? *given : *none;

  std::unique_ptr<KPSprite> sprite;
  // An animated build that gives nothing falls back to the still image.
  if (description.objectForKey("AnimationsProperties")) sprite = kp_animatedSpriteFromDictionary(description);
  if (!sprite) sprite = stillImage(description);
  if (!sprite) return nullptr;

  sprite->applyTextureProperties(texture);
  // Checked before the body is built, so that physics is not handed such numbers; returning
  // destroys the half-built sprite.
  if (!sprite->placementUsable()) {
    platform::console("ERROR: Sprite " + optionalText(description, "UniqueName") +
                      " has a position, scale or angle that is not a number or beyond 1000000 and is left out.");
    return nullptr;
  }
  sprite->rvSceneName = optionalText(description, "RVSceneName");
  sprite->rvSheetName = optionalText(description, "RVSheetName");
  sprite->rvSpriteName = optionalText(description, "RVSpriteName");
  // Only unnamed sprites use up a number: UntitledSprite_0, then UntitledSprite_1.
  sprite->kpUniqueName = description.objectForKey("UniqueName") ? description.stringForKey("UniqueName")
                                                                : "UntitledSprite_" + std::to_string(untitledSprites++);
  sprite->kpZOrder = texture.intForKey("ZOrder");
  sprite->kpTag = texture.intForKey("Tag");

  if (const KPDictionary* physics = physicsDescription(description, *sprite)) {
    // A copy, because the caller may free the description right after the build, as
    // createAnimatedSpriteFromRVDocument does, while the body can be rebuilt much later.
    sprite->kpPhysicalInfo = KPDictionary::initWithDictionary(physics);
    kp_buildBody(*sprite);
  }
  kp_attachCustomClass(*sprite, description);
  if (const KPDictionary* path = description.dictForKey("PathProperties"); path && !path->isEmpty())
    sprite->readPathDefaults(*path);
  // Held by its own shared pointer, so the node outlives the kpAnimAtStart test even if preparing
  // replaces the active one.
  if (const auto active = sprite->kpActiveAnimNode) {
    sprite->prepareAnimationNamed(active->kpUniqueName);
    if (active->kpAnimAtStart) sprite->playAnimation();
  }
  return sprite;
}

KPSprite::Created KPSprite::placed(std::unique_ptr<KPSprite> sprite, KPLayer* mainLayer) {
  if (!sprite) return {};
  KPSprite* built = sprite.get();
  if (!mainLayer) return {built, std::move(sprite)};
  mainLayer->addChild(std::move(sprite));
  return {built, nullptr};
}

KPSprite::Created KPSprite::createSpriteFromRVDocument(std::string_view sprite, std::string_view sheet,
                                                       std::string_view document, KPLayer* mainLayer) {
  if (sprite.empty() || sheet.empty() || document.empty()) return {};
  KPDictionary* entry = RVDocumentLoader::sharedInstance().dictionaryForSpriteNamed(sprite, sheet, document);
  if (!entry) return {};
  // Writes into the loader's cached entry. Repeating it is harmless, as the entry was looked up
  // under this same document name; stillImage needs the key to find the frame table.
  entry->setObjectForKey(KPObject::init(std::string(document), STRING_TYPE), "RVSceneName");
  return placed(spriteWithDictionary(*entry), mainLayer);
}

KPSprite::Created KPSprite::createAnimatedSpriteFromRVDocument(std::string_view sprite, std::string_view sheet,
                                                               std::string_view document, std::string_view animation,
                                                               const std::vector<std::string>* otherAnimations,
                                                               KPLayer* mainLayer) {
  if (sprite.empty() || sheet.empty() || document.empty()) return {};
  RVDocumentLoader& documents = RVDocumentLoader::sharedInstance();
  const KPDictionary* entry = documents.dictionaryForSpriteNamed(sprite, sheet, document);
  std::unique_ptr<KPArray> others;
  if (otherAnimations) {
    others = KPArray::emptyArray();
    for (const std::string& name : *otherAnimations) {
      auto copy = KPDictionary::initWithDictionary(documents.dictionaryForAnimationNamed(name, document));
      copy->setObjectForKey(KPObject::init(std::string(document), STRING_TYPE), "RVScene");
      others->addObject(KPObject::init(std::move(copy), KP_DICT_TYPE));
    }
  }
  if (!entry) return {};
  const KPDictionary* animationEntry = documents.dictionaryForAnimationNamed(animation, document);
  if (!animationEntry) return {};

  // Works on copies, unlike createSpriteFromRVDocument: an AnimationsProperties key left in the
  // cached entry would make later still sprites of that name animated.
  auto description = KPDictionary::initWithDictionary(entry);
  auto animationCopy = KPDictionary::initWithDictionary(animationEntry);
  // A null otherAnimations leaves the key out, while an empty list sets it to an empty array.
  if (others) animationCopy->setObjectForKey(KPObject::init(std::move(others), KP_ARRAY_TYPE), "OtherAnimations");
  description->setObjectForKey(KPObject::init(std::move(animationCopy), KP_DICT_TYPE), "AnimationsProperties");
  description->setObjectForKey(KPObject::init(std::string(document), STRING_TYPE), "RVSceneName");
  auto built = spriteWithDictionary(*description);
  description.reset();
  if (!built) return {};
  KPSprite* shown = built.get();
  Created created = placed(std::move(built), mainLayer);
  // Done last, because the build may already have started playback through kpAnimAtStart; this
  // puts the sprite on the requested animation, paused.
  shown->prepareAnimationNamed(animation);
  return created;
}

void KPSprite::transformScaleX(double value) {
  setXScale(value);
  kp_buildBody(*this);
}

void KPSprite::transformScaleY(double value) {
  setYScale(value);
  kp_buildBody(*this);
}

void KPSprite::transformScale(double value) {
  setScale(value, value);
  kp_buildBody(*this);
}

void KPSprite::release() {
  kp_releaseAnimations(*this);
  kpActiveAnimNode.reset();
  kpAnimationNodes.clear();
  stopPathMovement();
  kpPathNode.reset();
  // The list is moved out first, so a joint that detaches itself from the sprite during its
  // release cannot disturb the loop, and the local pointers keep each joint alive until the loop
  // is over.
  const auto joints = std::move(kpAttachedJoint);
  kpAttachedJoint.clear();
  for (const auto& joint : joints) joint->release();

  kpScaleWidth = kpScaleHeight = 0;
  kpUniqueName.clear();
  rvSceneName.clear();
  rvSheetName.clear();
  rvSpriteName.clear();
  kpNodeType.clear();
  kp_removeBody(*this);
  // Must stay last: a layer that owns the sprite may destroy it here, so no member may be touched
  // afterwards. A sprite that was not placed has no parent to leave.
  if (parent()) removeSelf();
}
