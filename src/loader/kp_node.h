// kp_node: the document identity every node built from a document carries.
// Layers, batches, sprites and beziers (and the loader's boundary lines) are display objects
// that also carry their node type, unique name, z order, custom-class record and owning
// loader. Lookups look only at children that are nodes, and a group's removal removes each
// child node through the node's own release.
#pragma once
#include <memory>
#include <string>

#include "loader/kp_custom_class.h"

class KappelLoader;

struct KPNode {
  virtual ~KPNode() = default;

  // Removes the node from the display with what it owns (subtree, body, joints).
  virtual void release() = 0;

  const std::string& uniqueName() const { return kpUniqueName; }
  KPCustomClass* userInfo() const { return kpUserCustomInfo.get(); }
  const std::string& userInfoClassName() const { return kpUserClassName; }

  std::string kpNodeType;
  std::string kpUniqueName;
  int kpZOrder = 0;
  KappelLoader* kpParentLoader = nullptr;
  std::unique_ptr<KPCustomClass> kpUserCustomInfo;
  std::string kpUserClassName;
};

// Sprites and beziers carry a tag by which the game selects them and routes contacts.
struct KPTaggedNode : KPNode {
  int kpTag = 0;
};

// Takes the record a description asks for (none without "CustomClassInfo").
inline void kp_attachCustomClass(KPNode& node, const class KPDictionary& description) {
  KPAttachedClass attached = kp_customClassFromDescription(description);
  node.kpUserCustomInfo = std::move(attached.record);
  node.kpUserClassName = std::move(attached.className);
}
