/*
 * Keeps children in one owning vector whose order serves as index order and drawing order alike.
 * The vector and each child's parent_ change together, so an object's parent is the group that
 * holds its unique_ptr. Moves and removals first take that pointer out of the vector, then pass it
 * on to the owning insert or to destroyWhenSafe. Measuring, hit testing and drawing recurse
 * through the children, crossing each level by the child's localTransform.
 */
#include "platform/display/group.h"

#include <algorithm>

#include "platform/runtime/console.h"

namespace platform {
namespace {

// Climbs the parent links from the group to the root. Were a group put inside its own descendant,
// the two would own each other and drop out of the tree.
bool isAncestorOrSelf(const DisplayObject& candidate, const Group& group) {
  for (const DisplayObject* g = &group; g; g = g->parent())
    if (g == &candidate) return true;
  return false;
}

}  // namespace

Group::~Group() {
  // Children go first, top-most first, while this group is still whole.
  while (!children_.empty()) {
    // The child leaves the vector before it is announced, so whatever looks at this group
    // meanwhile no longer finds it.
    std::unique_ptr<DisplayObject> last = std::move(children_.back());
    children_.pop_back();
    last->parent_ = nullptr;
    announceRemoval(*last);
    last.reset();
  }
}

DisplayObject& Group::insert(std::unique_ptr<DisplayObject> child) {
  return insert(children_.size(), std::move(child));
}

// The child must not be null. The reference is taken first because the pointer is empty once it
// has moved into the vector.
DisplayObject& Group::insert(std::size_t index, std::unique_ptr<DisplayObject> child) {
  DisplayObject& ref = *child;
  child->parent_ = this;
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())),
                   std::move(child));
  return ref;
}

void Group::insert(DisplayObject& child) { insert(children_.size(), child); }

void Group::insert(std::size_t index, DisplayObject& child) {
  Group* from = child.parent();
  if (!from) {
    console("Cannot insert an object that no group owns; pass its ownership instead");
    return;
  }
  if (child.kind() == Kind::group && isAncestorOrSelf(child, *this)) {
    console("Cannot insert a group into itself or its own children");
    return;
  }
  const bool sameGroup = from == this;
  // Counts on parent_ naming the group that really holds the child, which makes oldIndex a valid
  // slot.
  const std::size_t oldIndex = from->indexOf(child);
  // The pointer has to move out before the erase, which would otherwise destroy the object.
  std::unique_ptr<DisplayObject> owned = std::move(from->children_[oldIndex]);
  from->children_.erase(from->children_.begin() + static_cast<std::ptrdiff_t>(oldIndex));
  // The erase shifted later children down by one. Moving A to index 2 in A B C D leaves B C D, and
  // index 1 then gives B A C D, with A just before C as asked.
  if (sameGroup && index > oldIndex) --index;
  insert(index, std::move(owned));
}

// Gives null and changes nothing when the object is not a child of this group.
std::unique_ptr<DisplayObject> Group::detach(DisplayObject& child) {
  const std::size_t index = indexOf(child);
  if (index == children_.size()) return nullptr;
  std::unique_ptr<DisplayObject> owned = std::move(children_[index]);
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  owned->parent_ = nullptr;
  return owned;
}

// The child is out of the tree when this returns; when it is destroyed is up to destroyWhenSafe.
void Group::remove(DisplayObject& child) { destroyWhenSafe(detach(child)); }

void Group::removeAll() {
  while (!children_.empty()) remove(*children_.back());
}

std::size_t Group::indexOf(const DisplayObject& child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == &child) return i;
  return children_.size();
}

void Group::toFront(DisplayObject& child) {
  const std::size_t index = indexOf(child);
  if (index == children_.size()) return;
  // Rotates left by one from the child on, so the others keep their order: B to the front turns A
  // B C D into A C D B.
  std::rotate(children_.begin() + static_cast<std::ptrdiff_t>(index),
              children_.begin() + static_cast<std::ptrdiff_t>(index) + 1, children_.end());
}

void Group::toBack(DisplayObject& child) {
  const std::size_t index = indexOf(child);
  if (index == children_.size()) return;
  std::rotate(children_.begin(), children_.begin() + static_cast<std::ptrdiff_t>(index),
              children_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
}

LocalBox Group::localBox() const {
  LocalBox out;
  bool any = false;
  for (const auto& child : children_) {
    LocalBox box = child->localBox();
    if (box.empty()) continue;
    const Affine t = child->localTransform();
    // All four corners are needed, since under rotation any of them can become the extreme one. A
    // 10 by 10 box turned 45 degrees measures about 14.1 each way.
    const Point corners[4] = {t.apply({box.left, box.top}), t.apply({box.right, box.top}),
                              t.apply({box.right, box.bottom}), t.apply({box.left, box.bottom})};
    for (const Point& c : corners) {
      // The first corner replaces the default box, whose own edges would otherwise count in the
      // union.
      if (!any) {
        out = {c.x, c.y, c.x, c.y};
        any = true;
      }
      out.left = std::min(out.left, c.x);
      out.top = std::min(out.top, c.y);
      out.right = std::max(out.right, c.x);
      out.bottom = std::max(out.bottom, c.y);
    }
  }
  return out;
}

bool Group::containsLocalPoint(Point p) const {
  for (const auto& child : children_) {
    // The inverse takes the point from group to child coordinates. A point in a gap between
    // children misses, even inside localBox.
    if (child->containsLocalPoint(child->localTransform().inverted().apply(p))) return true;
  }
  return false;
}

void Group::draw(DrawList& list, const Affine& toTarget, float alpha) const {
  for (const auto& child : children_) {
    if (!child->isShown()) continue;
    // The child's transform applies first, then the group's. Alpha multiplies down the tree: 0.5
    // inside 0.5 draws at 0.25.
    child->draw(list, toTarget * child->localTransform(), alpha * static_cast<float>(child->alpha()));
  }
}

}  // namespace platform
