// sprite: KPSprite, the visible object of every level and menu screen.
// A sprite is a display object showing one frame of a sheet image (or an animation of them)
// that carries the editor's properties: unique name, tag, z order, the sheet it came from,
// its signed document scale (negated when flipped), a body built from its fixtures, a custom
// class record, and the joint, animation and path state the other nodes keep on it.
// Built from a sprite description of a level document or of a sprite-sheet document; the
// description is read, never kept. An unnamed sprite is "UntitledSprite_" + a run-wide counter.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "loader/kp_node.h"
#include "platform/display/animated_sprite.h"
#include "platform/physics/physics_types.h"

class KPDictionary;
class KPFixture;
class KPJoint;
class KPAnimationNode;
class KPPathNode;
class KPParallaxNode;
class KPLayer;

class KPSprite : public platform::AnimatedSprite, public KPTaggedNode {
 public:
  // Shown at width by height points (the frame's own size when 0).
  KPSprite(std::shared_ptr<platform::ImageSheet> sheet, std::vector<platform::SpriteSequence> sequences,
           double width = 0, double height = 0);
  ~KPSprite() override;

  // The sprite a description stands for, not inserted anywhere; null when no display object
  // can be built (no frame table for its sheet).
  static std::unique_ptr<KPSprite> spriteWithDictionary(const KPDictionary& description);

  // A sprite from an entry of a sprite-sheet document. Given a main layer, the sprite is
  // appended on top of it and the layer owns it; otherwise the caller gets ownership.
  struct Created {
    KPSprite* sprite = nullptr;       // null when nothing was built
    std::unique_ptr<KPSprite> owned;  // set when no layer took the sprite
  };
  static Created createSpriteFromRVDocument(std::string_view sprite, std::string_view sheet, std::string_view document,
                                            KPLayer* mainLayer = nullptr);
  // The same with the named animation (and further ones) attached; prepared on that animation,
  // on frame 1 and paused.
  static Created createAnimatedSpriteFromRVDocument(std::string_view sprite, std::string_view sheet,
                                                    std::string_view document, std::string_view animation,
                                                    const std::vector<std::string>* otherAnimations = nullptr,
                                                    KPLayer* mainLayer = nullptr);

  // Set the display scale (not multiply) and rebuild the body so the fixtures follow.
  void transformScaleX(double value);
  void transformScaleY(double value);
  void transformScale(double value);

  // Removes the sprite: animation, path and joints first, then its fields, fixture records
  // and body, and finally the display object.
  void release() override;

  // The body of the sprite in the loader's physics world, if it has one.
  platform::BodyId body() const { return kpBody; }

  // Animation operations on the active animation node (sprite_animation.cpp).
  void prepareAnimationNamed(std::string_view name);
  void playAnimation();
  void pauseAnimation();
  void restartAnimation();
  bool isAnimationPaused() const;
  std::string animationName() const;
  int numberOfFrames() const;
  int currentAnimationFrame() const;
  void setAnimationFrame(int n);
  void setNextFrame();
  void setPreviousFrame();
  void setNextFrameAndLoop();
  void setPreviousFrameAndLoop();
  bool isAnimationAtLastFrame() const;
  void setAnimationHasEndedObserver(platform::Signal<platform::Event>::Listener listener);
  void setAnimationHasChangedFrameObserver(platform::Signal<platform::Event>::Listener listener);
  void removeAnimationHasEndedObserver();
  void removeAnimationHasChangedFrameObserver();

  // Path operations on the path node (sprite_path.cpp).
  void prepareMovementOnPathWithUniqueName(std::string_view name);
  void startPathMovement();
  void pausePathMovement();
  bool isPathMovementPaused() const;
  void restartPathMovement();
  void stopPathMovement();
  void setPathMovementSpeed(double seconds);
  double pathMovementSpeed() const;
  void setPathMovementStartPoint(int point);
  int pathMovementStartPoint() const;
  void setPathMovementIsCyclic(bool cyclic);
  bool pathMovementIsCyclic() const;
  void setPathMovementRestartsAtOtherEnd(bool restart);
  bool pathMovementRestartsAtOtherEnd() const;
  void setPathMovementOrientation(int orientation);
  int pathMovementOrientation() const;
  void setPathMovementFlipXAtEnd(bool flip);
  bool pathMovementFlipXAtEnd() const;
  void setPathMovementFlipYAtEnd(bool flip);
  bool pathMovementFlipYAtEnd() const;
  void setPathMovementRelative(bool relative);
  bool pathMovementRelative() const;
  int pathMovementCurrentPoint() const;
  std::string pathUniqueName() const;
  void setPathMovementHasEndedObserver(platform::Signal<platform::Event>::Listener listener);
  void setAPathmovementHasChangedPointObserver(platform::Signal<platform::Event>::Listener listener);
  void removePathMovementHasEndedObserver();
  void removePathMovementHasChangedPointObserver();

  // Joint operations (sprite_joints.cpp).
  const std::vector<std::shared_ptr<KPJoint>>& jointsList() const { return kpAttachedJoint; }
  KPJoint* jointWithUniqueName(std::string_view name) const;
  void removeJoint(KPJoint* joint);
  void removeAllAttachedJoints();

  // The observers the operations above registered on the sprite.
  platform::ListenerId animationEndedObserver_ = 0, animationFrameObserver_ = 0;
  platform::ListenerId pathEndedObserver_ = 0, pathPointObserver_ = 0;

  std::string rvSceneName, rvSheetName, rvSpriteName;
  double kpScaleWidth = 0, kpScaleHeight = 0;
  std::unique_ptr<KPDictionary> kpPhysicalInfo;  // the body description the body is built from
  std::vector<std::unique_ptr<KPFixture>> kpFixtures;
  platform::BodyId kpBody;
  std::vector<std::shared_ptr<KPJoint>> kpAttachedJoint;
  std::shared_ptr<KPAnimationNode> kpActiveAnimNode;
  std::vector<std::shared_ptr<KPAnimationNode>> kpAnimationNodes;
  std::shared_ptr<KPPathNode> kpPathNode;
  std::string kpPathUniqueName;
  KPParallaxNode* kpParallaxNode = nullptr;

  // Path-movement defaults, read from "PathProperties" when the sprite is built.
  double pathDefaultSpeed = 0.2;
  int pathDefaultStartPoint = 0;
  bool pathDefaultIsCyclic = false;
  bool pathDefaultRestartOtherEnd = false;
  int pathDefaultOrientation = 0;
  bool pathDefaultFlipX = false, pathDefaultFlipY = false;
  bool pathDefaultRelativeMove = false;
  bool pathDefaultStartAtLaunch = false;
  // What the loader itself paused, so that resuming leaves the rest alone.
  bool kpSpritePathMovementWasPausedByLoader = false;
  bool kpSpriteAnimWasPausedByLoader = false;

 private:
  static std::unique_ptr<KPSprite> stillImage(const KPDictionary& description);
  static Created placed(std::unique_ptr<KPSprite> sprite, KPLayer* mainLayer);
  void applyTextureProperties(const KPDictionary& texture);
  void readPathDefaults(const KPDictionary& path);
  // Position, scale and angle are numbers a level can use (kp_isUsableLength).
  bool placementUsable() const;
};

// How records that outlive the call that found a sprite keep it: resolves to the sprite or to
// nothing once it is gone.
using SpriteHandle = platform::TypedHandle<KPSprite>;
