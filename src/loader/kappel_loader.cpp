/*
 * Reads a level document into copied sections, builds display and physics objects from them on
 * request, and tears them down again. Loading only fills the kp... members; instantiateSprites
 * later walks them, and the main layer it creates is what sprite, bezier, batch and layer lookups
 * search. Joints and parallaxes live in tables of their own, keyed by unique name. Layers are held
 * through handles because the game may remove them first, so code here asks mainKPLayer() again
 * instead of keeping the pointer. Failures are written to the console and leave empty results
 * rather than throwing.
 */
#include "loader/kappel_loader.h"

#include <fstream>

#include "loader/kp_array.h"
#include "loader/kp_dictionary.h"
#include "loader/kp_layer.h"
#include "loader/kp_settings.h"
#include "loader/nodes/animation_node.h"
#include "loader/nodes/bezier.h"
#include "loader/nodes/joint.h"
#include "loader/nodes/parallax_node.h"
#include "loader/nodes/sprite.h"
#include "platform/display/group.h"
#include "platform/display/shapes.h"
#include "platform/host/engine.h"
#include "platform/physics/physics.h"
#include "platform/runtime/console.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr const char* kMainLayerMissing =
    "Kappel Error: Main Layer has not been created yet. Call this method after you have loaded the level";

// The error_code overload makes a missing or unreadable path answer false instead of throwing; a
// directory is false too.
bool isFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

platform::Vec2 vec(double x, double y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// The layer hands out beziers as KPTaggedNode pointers; nodes of another type are dropped and the
// order is kept.
std::vector<KPBezier*> beziersOf(const std::vector<KPTaggedNode*>& nodes) {
  std::vector<KPBezier*> beziers;
  for (KPTaggedNode* node : nodes)
    if (auto* bezier = dynamic_cast<KPBezier*>(node)) beziers.push_back(bezier);
  return beziers;
}

}  // namespace

KappelLoader::KappelLoader() = default;

KappelLoader::~KappelLoader() {
  // A loader that is gone cannot go on hearing contacts, whatever its owner forgot.
  removeKappelCollisionHandling();
  release();
}

// Never returns null. A bad name, a missing file or a rejected document gives an empty loader, so
// callers must ask isLoaded() to tell success from failure.
std::unique_ptr<KappelLoader> KappelLoader::initWithContentOfFile(std::string_view fileName,
                                                                  std::optional<std::filesystem::path> folder) {
  auto loader = std::make_unique<KappelLoader>();
  if (fileName.empty()) {
    platform::console("Invalid level file given!");
    return loader;
  }
  loader->loadKappelSceneFile(fileName, folder ? *folder : KPSettings::sharedInstance().applicationResourceDir());
  return loader;
}

// The folder is stored in the shared settings before any check, so it stays changed even when the
// load then fails.
void KappelLoader::loadKappelSceneFile(std::string_view fileName, const std::filesystem::path& folder) {
  KPSettings& settings = KPSettings::sharedInstance();
  settings.resourceDir = folder;
  if (!settings.appSettings) {
    platform::console(
        "Kappel ERROR: Missing or bad config file. \"application\" is not present. Please see API Documentation -> "
        "Getting Started.");
    return;
  }
  std::filesystem::path path;
  const std::filesystem::path bare = folder / std::string(fileName);
  // The levels subfolder wins over the folder itself: with subfolder "levels", folder/levels/a is
  // tried before folder/a, and the second is used only when the first is no regular file.
  if (auto sub = settings.levelsSubfolder(); sub && isFile(folder / (*sub + "/" + std::string(fileName)))) {
    path = folder / (*sub + "/" + std::string(fileName));
  } else if (isFile(bare)) {
    path = bare;
  } else {
    platform::console("KAPPEL ERROR: Level file not found.");
    return;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    platform::console("File does not exist: \t" + path.string());
    return;
  }
  const auto root = KPDictionary::initWithContentOfFile(&file);
  processRootDictionary(*root);
}

// Both markers are checked before any member is written, so a rejected document leaves the loader
// as it was, with loaded_ still false.
void KappelLoader::processRootDictionary(const KPDictionary& root) {
  if (root.stringForKey("Author") != expectedDocumentAuthor || root.stringForKey("CreatedWith") != "Kappel") {
    platform::console("This file was not created with Kappel or file is damaged.");
    return;
  }
  // An empty dictionary stands in for missing preferences, so the reads below need no null checks.
  // It is held in a local because preferences only borrows it.
  const auto noPreferences = KPDictionary::emptyDictionary();
  const KPDictionary* preferences = root.dictForKey("ScenePreference");
  if (!preferences) preferences = noPreferences.get();
  kpSafeFrame = preferences->pointForKey("SafeFrame");
  kpGameWorldRect = preferences->rectForKey("GameWorld");
  // Presence is remembered apart from the rectangle, since addBackgroundColor must know whether
  // the document gave a game world at all.
  hasGameWorld_ = preferences->objectForKey("GameWorld") != nullptr;
  if (preferences->objectForKey("BackgroundColor")) kpBackgroundColor = preferences->rectForKey("BackgroundColor");
  // The root dictionary dies when loading returns, so every section needed later has to be copied
  // here.
  if (root.objectForKey("WBInfo")) kpWb = KPDictionary::initWithDictionary(root.dictForKey("WBInfo"));
  kpNodes = KPArray::initWithArray(root.arrayForKey("NODES_INFO"));
  kpJoints = KPArray::initWithArray(root.arrayForKey("JOINTS_INFO"));
  kpParallaxes = KPArray::initWithArray(root.arrayForKey("PARALLAX_INFO"));
  if (root.objectForKey("Gravity")) kpGravityInfo = root.pointForKey("Gravity");
  loaded_ = true;
}

void KappelLoader::sendProgress(double progress) {
  platform::Engine* engine = KPSettings::sharedInstance().engine();
  if (!engine || !engine->runtime) return;
  // The loader is no display object: listeners get the progress only.
  const platform::EventFields fields{{"progress", progress}};
  engine->runtime->events().dispatch({KPLevelLoadingNotification, {}, &fields});
}

// The order matters: the background and the boundary lines are placed in the main layer, and
// startPaths walks its sprites, so buildNodes must come before them. On a loader without a valid
// document the steps find nothing to build, yet the progress still runs from 0 to 1.
void KappelLoader::instantiateSprites() {
  sendProgress(0);
  applyGravity();
  sendProgress(0.05);
  buildNodes();
  sendProgress(0.6);
  addBackgroundColor();
  sendProgress(0.65);
  createJoints();
  sendProgress(0.7);
  createParallaxes();
  sendProgress(0.8);
  startPaths();
  sendProgress(0.9);
  if (hasPhysicBoundaries()) createPhysicBoundaries();
  sendProgress(1);
}

void KappelLoader::applyGravity() {
  KPPoint gravity{};
  if (kpGravityInfo) {
    gravity = *kpGravityInfo;
  } else {
    platform::console("ERROR: Gravity info cound not be found");
  }
  // Zero or missing gravity leaves the world's current gravity untouched rather than switching it
  // off. Otherwise a document value of (0, -10) reaches the world as (0, 10).
  if (gravity.x == 0 && gravity.y == 0) return;
  // Documents write gravity with y up; the world's y points down.
  if (platform::PhysicsWorld* world = KPSettings::sharedInstance().physics())
    world->setGravity(vec(gravity.x, -gravity.y));
}

// Creates one main layer for each "KPLayer" entry; other node types at this level are skipped.
// With several entries all are built and registered, but mainKPLayer_ ends up at the last, and the
// lookups search only that one.
void KappelLoader::buildNodes() {
  if (!kpNodes) return;
  // KPArray indices run from 1 to count() inclusive, here and in the joint and parallax loops.
  for (int i = 1; i <= kpNodes->count(); ++i) {
    KPDictionary* description = kpNodes->dictAtIndex(i);
    if (!description) {
      platform::console("just read a nil value from kpNodes");
      continue;
    }
    if (description->stringForKey("NodeType") != "KPLayer") continue;
    std::unique_ptr<KPLayer> layer = KPLayer::layerWithDictionary(*description);
    if (!layer) continue;
    layer->kpIsMainLayer = true;
    layer->kpParentLoader = this;
    // Taken before the move, after which the unique_ptr is empty; the handle and the registration
    // below still need the layer.
    KPLayer* placed = layer.get();
    if (platform::Group* stage = KPSettings::sharedInstance().stage()) {
      stage->insert(std::move(layer));
    } else {
      ownedMainLayers_.push_back(std::move(layer));  // no display: the loader keeps it
    }
    mainKPLayer_ = LayerHandle(placed);
    builtMainLayers_.emplace_back(placed);
    KPSettings::sharedInstance().addKPMainLayer(*placed);
  }
}

void KappelLoader::addBackgroundColor() {
  if (!mainKPLayer() || !hasGameWorld_ || !kpBackgroundColor) return;
  auto background = std::make_unique<platform::Rect>(kpGameWorldRect.size.width, kpGameWorldRect.size.height);
  // With the anchor at 0, 0 the position is the rectangle's corner, so the game world's origin can
  // be used directly.
  background->setAnchor(0, 0);
  background->setPosition(kpGameWorldRect.origin.x, kpGameWorldRect.origin.y);
  // The colour is stored in a rectangle: origin.x is red, origin.y green and size.width blue. The
  // height is not used and alpha is fixed at 1.
  const KPRect& c = *kpBackgroundColor;
  background->setFillColor(
      {static_cast<float>(c.origin.x), static_cast<float>(c.origin.y), static_cast<float>(c.size.width), 1});
  // The handle is taken before ownership moves to the layer; removeBackgroundColor finds the
  // rectangle through it. Index 0 puts it ahead of the children already in the layer.
  loadedBackgroundObj = background->handle();
  mainKPLayer()->insert(0, std::move(background));
}

// Can be called repeatedly, or after the layer took the rectangle with it: a handle that no longer
// resolves is simply cleared.
void KappelLoader::removeBackgroundColor() {
  if (platform::DisplayObject* background = platform::resolve(loadedBackgroundObj)) background->removeSelf();
  loadedBackgroundObj = {};
}

// The table is keyed by unique name, so a second joint with the same name replaces the first.
// Entries that are not dictionaries, or that yield no joint, are skipped.
void KappelLoader::createJoints() {
  if (!kpJoints) return;
  for (int i = 1; i <= kpJoints->count(); ++i) {
    KPObject* entry = kpJoints->objectAtIndex(i);
    if (!entry || entry->type() != KP_DICT_TYPE) continue;
    if (auto joint = KPJoint::jointWithDictionary(kpJoints->dictAtIndex(i), this))
      loadedJoints[joint->kpUniqueName] = std::move(joint);
  }
}

void KappelLoader::forgetJoint(const KPJoint& joint) {
  auto it = loadedJoints.find(joint.kpUniqueName);
  // The name alone is not enough: if a later joint "Arm" replaced an earlier one, removing the
  // earlier must not erase its successor. Erasing drops the table's shared reference, which may be
  // the last, so a caller must not use the joint afterwards unless it holds its own.
  if (it != loadedJoints.end() && it->second.get() == &joint) loadedJoints.erase(it);
}

void KappelLoader::createParallaxes() {
  if (!kpParallaxes) return;
  for (int i = 1; i <= kpParallaxes->count(); ++i) {
    KPObject* entry = kpParallaxes->objectAtIndex(i);
    if (!entry || entry->type() != KP_DICT_TYPE) continue;
    if (auto parallax = KPParallaxNode::parallaxWithDictionary(kpParallaxes->dictAtIndex(i), this))
      loadedParallaxes[parallax->kpUniqueName] = std::move(parallax);
  }
}

// Each sprite that names a path is prepared on it first, then given its relative or absolute mode,
// and only then started. Without pathDefaultStartAtLaunch the movement is prepared but waits for a
// later start.
void KappelLoader::startPaths() {
  for (KPSprite* sprite : allSprites()) {
    if (sprite->kpPathUniqueName.empty()) continue;
    sprite->prepareMovementOnPathWithUniqueName(sprite->kpPathUniqueName);
    sprite->setPathMovementRelative(sprite->pathDefaultRelativeMove);
    if (sprite->pathDefaultStartAtLaunch) sprite->startPathMovement();
  }
}

// Both sides must be non-zero: a 480 by 0 rectangle counts as no boundaries, because two of its
// four edges would have no length.
bool KappelLoader::hasPhysicBoundaries() const {
  if (!kpWb) return false;
  const KPRect rect = kpWb->rectForKey("WBRect");
  return rect.size.width != 0 && rect.size.height != 0;
}

// Asking without boundaries is reported on the console; test hasPhysicBoundaries first where their
// absence is normal, as instantiateSprites does.
std::optional<KPRect> KappelLoader::getPhysicBoundariesRect() const {
  if (!hasPhysicBoundaries()) {
    platform::console(
        "Kappel ERROR: Please create physic boundaries inside Kappel in order to call \"getPhysicBoundariesRect\" "
        "method.");
    return std::nullopt;
  }
  return kpWb->rectForKey("WBRect");
}

// Needs both a physics world and a living main layer, and returns quietly if either is missing.
// Each edge becomes a display line in the layer, a static body attached to it and a record holding
// its tag.
void KappelLoader::createPhysicBoundaries() {
  platform::PhysicsWorld* world = KPSettings::sharedInstance().physics();
  if (!world) return;
  if (!hasPhysicBoundaries()) {
    platform::console(
        "Kappel ERROR: Please create physic boundaries inside Kappel in order to call \"createPhysicBoundaries\" "
        "method.");
    return;
  }
  if (!mainKPLayer()) return;
  const KPRect r = kpWb->rectForKey("WBRect");
  const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
  struct Side {
    const char* name;
    double x1, y1, x2, y2;
    const char* tagKey;
  };
  // With y pointing down, y + h is the bottom. For origin (0, 0) and size 480 by 320, the top runs
  // (0, 0) to (480, 0), the right side (480, 0) to (480, 320) and the bottom (0, 320) to (480,
  // 320).
  const Side sides[] = {{"KP_PHYSIC_BOUNDARIES_TOP", x, y, x + w, y, "TagTop"},
                        {"KP_PHYSIC_BOUNDARIES_LEFT", x, y, x, y + h, "TagLeft"},
                        {"KP_PHYSIC_BOUNDARIES_RIGHT", x + w, y, x + w, y + h, "TagRight"},
                        {"KP_PHYSIC_BOUNDARIES_BOTTOM", x, y + h, x + w, y + h, "TagBottom"}};
  for (const Side& side : sides) {
    auto& line =
        mainKPLayer()->add<platform::Line>(std::vector<platform::Point>{{side.x1, side.y1}, {side.x2, side.y2}});
    line.setAnchor(0, 0);
    platform::FixtureElement element = platform::FixtureElement::segment(vec(side.x1, side.y1), vec(side.x2, side.y2));
    element.density = static_cast<float>(kpWb->floatForKey("Density"));
    element.friction = static_cast<float>(kpWb->floatForKey("Friction"));
    element.bounce = static_cast<float>(kpWb->floatForKey("Restitution"));
    // Filter values are narrowed to 16 bits, category and mask unsigned but the group signed: a
    // mask of -1 becomes 65535, while a group of -1 stays -1.
    element.filter = {static_cast<std::uint16_t>(kpWb->intForKey("Category")),
                      static_cast<std::uint16_t>(kpWb->intForKey("Mask")),
                      static_cast<std::int16_t>(kpWb->intForKey("Group"))};
    platform::BodyDef def;
    def.type = platform::BodyType::staticBody;
    def.object = line.handle();
    world->createBody(def, std::span(&element, 1));
    // A plain line is no KPTaggedNode and cannot carry a tag itself, so contact routing finds the
    // tag and name through this record.
    boundaryLines.push_back({line.handle(), kpWb->intForKey(side.tagKey), side.name});
  }
}

// Compares handles, and returns null for an object that is no boundary. The result points into the
// boundaryLines vector, so adding or clearing lines invalidates it.
const KappelLoader::BoundaryLine* KappelLoader::boundaryLine(const platform::DisplayObject& object) const {
  for (const BoundaryLine& line : boundaryLines)
    if (line.line == object.handle()) return &line;
  return nullptr;
}

// A loader whose main layer is gone passes a null layer, just as a null loader does.
KPSprite::Created KappelLoader::createSpriteFromRVDocument(KappelLoader* loader, std::string_view spriteName,
                                                           std::string_view sheetName, std::string_view documentName) {
  return KPSprite::createSpriteFromRVDocument(spriteName, sheetName, documentName,
                                              loader ? loader->mainKPLayer() : nullptr);
}

KPSprite::Created KappelLoader::createAnimatedSpriteFromRVDocument(
    KappelLoader* loader, std::string_view spriteName, std::string_view sheetName, std::string_view documentName,
    std::string_view animationName, const std::vector<std::string>* otherAnimationNames) {
  return KPSprite::createAnimatedSpriteFromRVDocument(spriteName, sheetName, documentName, animationName,
                                                      otherAnimationNames, loader ? loader->mainKPLayer() : nullptr);
}

// Guard for the lookups that go through the layer: before instantiateSprites, or once the layer is
// gone, they log the message and return null or an empty list.
bool KappelLoader::mainLayerReady() const {
  if (mainKPLayer()) return true;
  platform::console(kMainLayerMissing);
  return false;
}

KPLayer* KappelLoader::layerWithUniqueName(std::string_view name) const {
  if (!mainLayerReady()) return nullptr;
  // The main layer is compared itself first; only then is the search passed on to it.
  if (mainKPLayer()->kpUniqueName == name) return mainKPLayer();
  return mainKPLayer()->layerWithUniqueName(name);
}

KPBatch* KappelLoader::batchWithUniqueName(std::string_view name) const {
  return mainLayerReady() ? mainKPLayer()->batchWithUniqueName(name) : nullptr;
}

KPSprite* KappelLoader::spriteWithUniqueName(std::string_view name) const {
  return mainLayerReady() ? mainKPLayer()->spriteWithUniqueName(name) : nullptr;
}

KPBezier* KappelLoader::bezierWithUniqueName(std::string_view name) const {
  return mainLayerReady() ? dynamic_cast<KPBezier*>(mainKPLayer()->bezierWithUniqueName(name)) : nullptr;
}

// Unlike the layer lookups, joints and parallaxes need no main layer, and a miss is silent. The
// pointer is borrowed from the table and lasts only while some shared owner keeps the joint.
KPJoint* KappelLoader::jointWithUniqueName(std::string_view name) const {
  auto it = loadedJoints.find(name);
  return it == loadedJoints.end() ? nullptr : it->second.get();
}

KPParallaxNode* KappelLoader::parallaxWithUniqueName(std::string_view name) const {
  auto it = loadedParallaxes.find(name);
  return it == loadedParallaxes.end() ? nullptr : it->second.get();
}

// The main layer comes last, after the layers it reports itself.
std::vector<KPLayer*> KappelLoader::allLayers() const {
  if (!mainLayerReady()) return {};
  std::vector<KPLayer*> layers = mainKPLayer()->allLayers();
  layers.push_back(mainKPLayer());
  return layers;
}

std::vector<KPBatch*> KappelLoader::allBatches() const {
  return mainLayerReady() ? mainKPLayer()->allBatches() : std::vector<KPBatch*>{};
}

std::vector<KPBezier*> KappelLoader::allBeziers() const {
  return mainLayerReady() ? beziersOf(mainKPLayer()->allBeziers()) : std::vector<KPBezier*>{};
}

std::vector<KPSprite*> KappelLoader::allSprites() const {
  return mainLayerReady() ? mainKPLayer()->allSprites() : std::vector<KPSprite*>{};
}

std::vector<KPSprite*> KappelLoader::spritesWithTag(int tag) const {
  return mainLayerReady() ? mainKPLayer()->spritesWithTag(tag) : std::vector<KPSprite*>{};
}

std::vector<KPBezier*> KappelLoader::beziersWithTag(int tag) const {
  return mainLayerReady() ? beziersOf(mainKPLayer()->beziersWithTag(tag)) : std::vector<KPBezier*>{};
}

// The order is that of the unique names, because the table is a sorted map, not that of the
// document.
std::vector<KPJoint*> KappelLoader::allJoints() const {
  std::vector<KPJoint*> joints;
  for (const auto& [name, joint] : loadedJoints) joints.push_back(joint.get());
  return joints;
}

std::vector<KPJoint*> KappelLoader::jointsWithTag(int tag) const {
  std::vector<KPJoint*> joints;
  for (const auto& [name, joint] : loadedJoints)
    if (joint->kpTag == tag) joints.push_back(joint.get());
  return joints;
}

std::vector<KPParallaxNode*> KappelLoader::allParallaxes() const {
  std::vector<KPParallaxNode*> parallaxes;
  for (const auto& [name, parallax] : loadedParallaxes) parallaxes.push_back(parallax.get());
  return parallaxes;
}

// Pausing marks just what was running, and resuming restarts just what is marked. If the game had
// paused sprite A while B was moving, pausing marks B alone, so resuming starts B and leaves A
// still. Without a main layer the call does nothing, not even to parallaxes.
void KappelLoader::setPaused(bool flag) {
  if (!mainKPLayer()) return;
  const std::vector<KPSprite*> sprites = mainKPLayer()->allSprites();
  if (flag) {
    for (KPSprite* sprite : sprites) {
      if (!sprite->isPathMovementPaused()) {
        sprite->kpSpritePathMovementWasPausedByLoader = true;
        sprite->pausePathMovement();
      }
      if (!sprite->isAnimationPaused()) {
        sprite->kpSpriteAnimWasPausedByLoader = true;
        sprite->pauseAnimation();
      }
    }
    for (const auto& [name, parallax] : loadedParallaxes) {
      // A parallax paused earlier gets no mark, so the matching resume leaves it paused.
      if (parallax->isPaused()) continue;
      parallax->setPaused(true);
      parallax->kpParallaxWasPausedByLoader = true;
    }
    return;
  }
  for (KPSprite* sprite : sprites) {
    if (sprite->kpSpritePathMovementWasPausedByLoader) {
      sprite->startPathMovement();
      // Clearing the mark keeps a second resume from restarting a movement the game has paused in
      // the meantime.
      sprite->kpSpritePathMovementWasPausedByLoader = false;
    }
    if (sprite->kpSpriteAnimWasPausedByLoader) {
      sprite->playAnimation();
      sprite->kpSpriteAnimWasPausedByLoader = false;
    }
  }
  for (const auto& [name, parallax] : loadedParallaxes) {
    if (!parallax->kpParallaxWasPausedByLoader) continue;
    parallax->setPaused(false);
    parallax->kpParallaxWasPausedByLoader = false;
  }
}

// Removes what was built and forgets the document, so instantiateSprites afterwards has nothing to
// build. A second call finds everything empty, which the destructor relies on after an explicit
// release. Contact routes and listeners are not touched here; removeKappelCollisionHandling
// handles those.
void KappelLoader::release() {
  kpNodes.reset();
  kpJoints.reset();
  kpParallaxes.reset();
  kpSafeFrame = {};
  kpGameWorldRect = {};
  hasGameWorld_ = false;
  kpBackgroundColor.reset();
  removeBackgroundColor();
  kpGravityInfo.reset();
  kpWb.reset();
  // Parallax nodes let go of their member sprites while those still exist.
  for (auto& [name, parallax] : loadedParallaxes) parallax->release();
  loadedParallaxes.clear();
  // Every layer entry of the document was built and registered, not only the last one.
  // A layer the game removed from the display itself is only taken out of the registry.
  for (LayerHandle layer : builtMainLayers_) {
    KPSettings::sharedInstance().removeKPMainLayer(layer);
    if (KPLayer* alive = layer.get()) alive->release();
  }
  builtMainLayers_.clear();
  mainKPLayer_ = {};
  // Layers kept without a display are destroyed only now, after the loop above has released them
  // through their handles.
  ownedMainLayers_.clear();
  boundaryLines.clear();
  loadedJoints.clear();
  loaded_ = false;
}
