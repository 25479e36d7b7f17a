// group: a display object that owns an ordered list of children.
// Children draw in list order (last on top). Inserting an object that already has a parent
// moves it; removing one destroys its subtree. Groups have their origin as anchor and measure
// the union of their children.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "platform/display/display.h"

namespace platform {

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(Kind::group) {}
  ~Group() override;

  // Takes ownership; appends on top.
  DisplayObject& insert(std::unique_ptr<DisplayObject> child);
  // Takes ownership at `index` (0 = bottom); an index past the end appends.
  DisplayObject& insert(std::size_t index, std::unique_ptr<DisplayObject> child);
  // Moves an object that already belongs to a group (or to this one) on top of this group.
  void insert(DisplayObject& child);
  void insert(std::size_t index, DisplayObject& child);

  // Builds a child in place on top: `auto& r = group.add<Rect>(16, 16);`
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto object = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *object;
    insert(std::move(object));
    return ref;
  }

  // Takes a child back out of the tree without destroying it.
  std::unique_ptr<DisplayObject> detach(DisplayObject& child);
  // Removes and destroys a child and its subtree.
  void remove(DisplayObject& child);
  void removeAll();

  std::size_t numChildren() const { return children_.size(); }
  DisplayObject& child(std::size_t index) const { return *children_[index]; }
  // Index of a child, or numChildren() when it is not one.
  std::size_t indexOf(const DisplayObject& child) const;

  void toFront(DisplayObject& child);
  void toBack(DisplayObject& child);

  LocalBox localBox() const override;
  bool containsLocalPoint(Point p) const override;
  void draw(DrawList& list, const Affine& toTarget, float alpha) const override;

 private:
  std::vector<std::unique_ptr<DisplayObject>> children_;
};

// Walks the subtree in draw order (parents before children, snapshot contents included).
template <class F>
void forEachInSubtree(DisplayObject& root, F&& visit) {
  visit(root);
  if (Group* inner = root.innerGroup()) forEachInSubtree(*inner, visit);
  if (root.kind() != DisplayObject::Kind::group) return;
  auto& group = static_cast<Group&>(root);
  for (std::size_t i = 0; i < group.numChildren(); ++i) forEachInSubtree(group.child(i), visit);
}

}  // namespace platform
