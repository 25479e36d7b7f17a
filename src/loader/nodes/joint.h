// joint: connects the bodies of two sprites as the level editor drew it.
// Anchors are written relative to each sprite's position before its scale, so they are scaled
// by the sprite's signed document scale (a flipped sprite mirrors its anchor); "CenterOfMass"
// anchors both ends at the sprite positions. Motor speeds are handed over negated and
// prismatic translation limits halved, as the editor's preview showed them. Each sprite lists
// the joints that use it, so removing either sprite (or the loader) removes the joint first.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/physics/physics_types.h"
#include "platform/runtime/event.h"

class KPDictionary;
class KPSprite;
class KappelLoader;

enum class KPJointType {
  distance = 0,
  revolute = 1,
  prismatic = 2,
  pulley = 3,
  gear = 4,
  wheel = 5,
  weld = 6,
  friction = 8
};
std::string_view kp_jointTypeName(KPJointType type);

class KPJoint : public std::enable_shared_from_this<KPJoint> {
 public:
  // Null, with a console line, only when the description is missing.
  static std::shared_ptr<KPJoint> jointWithDictionary(KPDictionary* description, KappelLoader* loader);
  ~KPJoint();

  // Takes the joint out of its loader and both sprites, then destroys the physics joint.
  void release();
  bool hasPhysicsJoint() const;

  // The two sprites, once both were found and differ; null when one has gone since.
  KPSprite* kpSpriteA() const;
  KPSprite* kpSpriteB() const;

  platform::JointId physicsJoint;
  KappelLoader* kpParentLoader = nullptr;
  std::string kpUniqueName;
  int kpTag = 0;
  KPJointType kpJointType = KPJointType::distance;

 private:
  // By handle: a sprite dropped without its release leaves no dangling end.
  platform::ObjectHandle spriteA_, spriteB_;
};
