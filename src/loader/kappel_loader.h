// kappel_loader: turns one level-editor document into live objects and answers for them.
// Construction only reads and validates the document, keeping deep copies of the sections it
// needs. instantiateSprites builds gravity, the main layer, the background, joints, parallaxes,
// path starts and boundary lines in that order, announcing its progress. Lookups work from then
// on. The loader owns everything it built and removes it all with release. Contacts between
// tagged bodies are routed to callbacks per ordered pair of tags (collision_routing.h).
#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "loader/collision_routing.h"
#include "loader/kp_helpers.h"
#include "loader/kp_layer.h"
#include "loader/nodes/sprite.h"
#include "platform/runtime/connection.h"
#include "platform/runtime/handle.h"
#include "platform/runtime/signal.h"

class KPBatch;
class KPBezier;
class KPDictionary;
class KPArray;
class KPJoint;
class KPLayer;
class KPParallaxNode;

namespace platform {
class DisplayObject;
class PhysicsWorld;
using ObjectHandle = Handle<DisplayObject>;
}  // namespace platform

// Tags by which sprites are selected and contacts routed; 10 is unassigned.
enum Kappel_TAG {
  DEFAULT_TAG = 0,
  HERO = 1,
  HERO_PART = 2,
  SPIRAL = 3,
  BUTTON_MAIN = 4,
  BUTTON_SETTINGS = 5,
  BUTTON_WORLD = 6,
  BUTTON_PRISON = 7,
  BUTTON_OVER = 8,
  HOSTILE = 9,
  LASER = 11,
  TRAP_BUTTON = 12,
  BUTTON_HELP = 13,
  BUTTON_ABOUT = 14,
  BUTTON_APPS = 15,
  BUTTON_COMICS = 16,
  LASER_COIL = 17,
  BUTTON_TWITTER = 18,
  BUTTON_FACEBOOK = 19,
  FORCE_FIELD = 20,
  PORTAL = 21,
  BROTHER = 22,
  PILL_HERO = 23,
  PILL_HERO_DOOR = 24,
  PILL_BROTHER = 25,
  PILL_BROTHER_DOOR = 26,
  BARRIER_HERO = 27,
  BARRIER_BROTHER = 28,
  CHARGE_POINT = 29,
  LIQUID_FUN = 30,
  LIQUID_DEATH = 31,
  BARREL = 32,
  BATTERY = 33,
  BATTERY_DOOR = 34,
  BG_W01 = 35,
  NUMBER_OF_TAGS = 36,
};

inline constexpr const char* KPLevelLoadingNotification = "KPLevelLoadingNotification";

inline constexpr const char* KPPhysicBoundaryNodeType = "PHYSIC_BOUNDARY_LINE";

class KappelLoader {
 public:
  // Finds, reads and validates the document; nothing is built yet. `folder` is a storage
  // folder, nothing meaning the resource folder.
  static std::unique_ptr<KappelLoader> initWithContentOfFile(std::string_view fileName,
                                                             std::optional<std::filesystem::path> folder = {});
  KappelLoader();
  ~KappelLoader();
  KappelLoader(const KappelLoader&) = delete;
  KappelLoader& operator=(const KappelLoader&) = delete;

  void instantiateSprites();
  void instantiateObjects() { instantiateSprites(); }

  KPLayer* layerWithUniqueName(std::string_view name) const;
  KPBatch* batchWithUniqueName(std::string_view name) const;
  KPSprite* spriteWithUniqueName(std::string_view name) const;
  KPBezier* bezierWithUniqueName(std::string_view name) const;
  KPJoint* jointWithUniqueName(std::string_view name) const;
  KPParallaxNode* parallaxWithUniqueName(std::string_view name) const;
  std::vector<KPLayer*> allLayers() const;
  std::vector<KPBatch*> allBatches() const;
  std::vector<KPBezier*> allBeziers() const;
  std::vector<KPSprite*> allSprites() const;
  std::vector<KPJoint*> allJoints() const;
  std::vector<KPParallaxNode*> allParallaxes() const;
  std::vector<KPSprite*> spritesWithTag(int tag) const;
  std::vector<KPBezier*> beziersWithTag(int tag) const;
  std::vector<KPJoint*> jointsWithTag(int tag) const;

  KPRect getGameWorldRect() const { return kpGameWorldRect; }
  bool hasPhysicBoundaries() const;
  std::optional<KPRect> getPhysicBoundariesRect() const;
  void createPhysicBoundaries();
  void removeBackgroundColor();
  void setPaused(bool flag);
  void release();

  // Sprites from a sprite-sheet document; appended on top of the main layer when the loader
  // has one, else handed to the caller (a null loader: the game's shared sprites).
  static KPSprite::Created createSpriteFromRVDocument(KappelLoader* loader, std::string_view spriteName,
                                                      std::string_view sheetName, std::string_view documentName);
  static KPSprite::Created createAnimatedSpriteFromRVDocument(
      KappelLoader* loader, std::string_view spriteName, std::string_view sheetName, std::string_view documentName,
      std::string_view animationName, const std::vector<std::string>* otherAnimationNames = nullptr);

  // Contact routing by tag (collision_routing.cpp).
  void useKappelCollisionHandling();
  void removeKappelCollisionHandling();
  void registerBeginOrEndCollisionCallbackBetweenTags(int tagA, int tagB, KPCollisionCallback callback);
  void cancelBeginOrEndCollisionCallbackBetweenTags(int tagA, int tagB);
  void registerPreCollisionCallbackBetweenTags(int tagA, int tagB, KPCollisionCallback callback);
  void cancelPreCollisionCallbackBetweenTags(int tagA, int tagB);
  void registerPostCollisionCallbackBetweenTags(int tagA, int tagB, KPCollisionCallback callback);
  void cancelPostCollisionCallbackBetweenTags(int tagA, int tagB);
  [[deprecated]] void registerPreColisionCallbackBetweenTags(int tagA, int tagB, KPCollisionCallback callback);
  [[deprecated]] void registerPostColisionCallbackBetweenTags(int tagA, int tagB, KPCollisionCallback callback);

  // A joint takes itself out of the table when it is removed.
  void forgetJoint(const KPJoint& joint);

  // Whether the document was found and valid.
  bool isLoaded() const { return loaded_; }
  // The document's main layer (its last layer entry) while it exists: the game may remove it.
  KPLayer* mainKPLayer() const { return mainKPLayer_.get(); }

  // The four lines createPhysicBoundaries made, while they exist.
  struct BoundaryLine {
    platform::ObjectHandle line;
    int tag = 0;
    std::string uniqueName;
  };
  std::vector<BoundaryLine> boundaryLines;
  const BoundaryLine* boundaryLine(const platform::DisplayObject& object) const;

  std::unique_ptr<KPArray> kpNodes, kpJoints, kpParallaxes;
  std::unique_ptr<KPDictionary> kpWb;
  std::map<std::string, std::shared_ptr<KPJoint>, std::less<>> loadedJoints;
  std::map<std::string, std::shared_ptr<KPParallaxNode>, std::less<>> loadedParallaxes;
  KPPoint kpSafeFrame;
  KPRect kpGameWorldRect;
  std::optional<KPRect> kpBackgroundColor;
  platform::ObjectHandle loadedBackgroundObj;
  std::optional<KPPoint> kpGravityInfo;
  KPCollisionRoutes beginOrEndCollisionMap, preCollisionMap, postCollisionMap;

 private:
  struct ContactSide;

  void loadKappelSceneFile(std::string_view fileName, const std::filesystem::path& folder);
  void processRootDictionary(const KPDictionary& root);
  void sendProgress(double progress);
  void applyGravity();
  void buildNodes();
  void addBackgroundColor();
  void createJoints();
  void createParallaxes();
  void startPaths();
  bool mainLayerReady() const;
  ContactSide contactSide(platform::ObjectHandle object) const;
  bool routeContact(const KPCollisionRoutes& routes, const platform::ContactEvent& contact,
                    std::string_view phase) const;

  bool loaded_ = false;
  bool hasGameWorld_ = false;
  LayerHandle mainKPLayer_;
  std::vector<LayerHandle> builtMainLayers_;               // the last is mainKPLayer
  std::vector<std::unique_ptr<KPLayer>> ownedMainLayers_;  // main layers built without a display
  // Collision, pre- and post-collision, on the world that was current when routing began.
  std::array<platform::Connection, 3> collisionListeners_;
};
