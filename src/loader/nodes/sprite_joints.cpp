// The sprite's joint list: lookups and removal, which always takes a joint off both ends.
#include <string>

#include "loader/nodes/joint.h"
#include "loader/nodes/sprite.h"
#include "platform/runtime/console.h"

// The pointer is borrowed from the sprite's list and null when no name matches; the first of
// several equal names wins.
KPJoint* KPSprite::jointWithUniqueName(std::string_view name) const {
  for (const auto& joint : kpAttachedJoint)
    if (joint->kpUniqueName == name) return joint.get();
  return nullptr;
}

void KPSprite::removeJoint(KPJoint* joint) {
  if (!joint) return;
  const bool attached = std::any_of(kpAttachedJoint.begin(), kpAttachedJoint.end(),
                                    [joint](const std::shared_ptr<KPJoint>& j) { return j.get() == joint; });
  if (!attached) {
    platform::console("ERROR: Trying to remove joint " + joint->kpUniqueName + " from sprite " + kpUniqueName +
                      " but this joint is not attached to this sprite.");
    return;
  }
  joint->release();
}

void KPSprite::removeAllAttachedJoints() {
  // Releasing a joint takes it out of the sprite's list, so the loop walks a copy. The copied
  // shared pointers also keep each joint alive until its release has finished.
  const auto joints = kpAttachedJoint;
  for (const auto& joint : joints) joint->release();
  kpAttachedJoint.clear();
}
