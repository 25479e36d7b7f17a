/*
 * Gives display objects their handles, pose, coordinate conversion, event dispatch and orderly
 * removal. A shared registry maps handles to live objects, and a shared signal tells listeners
 * when one goes. Removal has two steps: announceRemoval() makes the subtree's handles inert at
 * once, then destroyWhenSafe() deletes the object or parks it in the graveyard while a dispatch
 * runs. The outermost DispatchScope empties that graveyard as it ends.
 */
#include "platform/display/display.h"

#include <algorithm>
#include <vector>

#include "platform/display/group.h"

namespace platform {
namespace {

SlotRegistry<DisplayObject>& registry() {
  static SlotRegistry<DisplayObject> slots;
  return slots;
}

}  // namespace

const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::began:
      return "began";
    case TouchPhase::moved:
      return "moved";
    case TouchPhase::ended:
      return "ended";
    case TouchPhase::cancelled:
      return "cancelled";
  }
  return "";
}

DisplayObject* resolve(ObjectHandle handle) { return registry().resolve(handle); }

Signal<ObjectRemoval>& displayRemovals() {
  static Signal<ObjectRemoval> signal;
  return signal;
}

// The order matters: listeners run while the handle still resolves, then the body link hears of
// it, and only then does the handle go inert. The flag is set first, so a listener that removes
// the same object again gets no second round, and the destructor stays quiet later.
void announceRemoval(DisplayObject& object) {
  if (object.removalAnnounced_) return;  // a removal always covers the whole subtree
  object.removalAnnounced_ = true;
  displayRemovals().emit(ObjectRemoval{object});
  if (BodyLink* link = object.bodyLink_) {
    // Cleared before the call, so pose changes made from inside it no longer reach the link.
    object.bodyLink_ = nullptr;
    link->displayObjectRemoved(object);
  }
  registry().remove(object.handle_);
  if (Group* inner = object.innerGroup()) announceRemoval(*inner);
  if (object.kind_ != DisplayObject::Kind::group) return;
  auto& group = static_cast<Group&>(object);
  for (std::size_t i = 0; i < group.numChildren(); ++i) announceRemoval(group.child(i));
}

DisplayObject::DisplayObject(Kind kind) : kind_(kind) {
  handle_ = registry().add(this);
  // Groups start with their anchor at 0 instead of the 0.5 other kinds keep.
  if (kind == Kind::group) anchorX_ = anchorY_ = 0;
}

DisplayObject::~DisplayObject() {
  // Objects destroyed without going through a group (a free-standing one) still say goodbye;
  // only the base part is left at this point, which is all the listeners read.
  if (!removalAnnounced_) {
    removalAnnounced_ = true;
    displayRemovals().emit(ObjectRemoval{*this});
    if (bodyLink_) bodyLink_->displayObjectRemoved(*this);
    registry().remove(handle_);
  }
}

void DisplayObject::setX(double x) {
  x_ = x;
  if (bodyLink_) bodyLink_->displayPoseChanged(*this);
}

void DisplayObject::setY(double y) {
  y_ = y;
  if (bodyLink_) bodyLink_->displayPoseChanged(*this);
}

// Both coordinates are stored before the one notice, so the body never sees a half-moved pose, as
// it would with setX() followed by setY().
void DisplayObject::setPosition(double x, double y) {
  x_ = x;
  y_ = y;
  if (bodyLink_) bodyLink_->displayPoseChanged(*this);
}

void DisplayObject::setRotation(double degrees) {
  rotation_ = degrees;
  if (bodyLink_) bodyLink_->displayPoseChanged(*this);
}

void DisplayObject::setPoseFromBody(double x, double y, double degrees) {
  x_ = x;
  y_ = y;
  rotation_ = degrees;
}

void DisplayObject::setAlpha(double alpha) { alpha_ = std::clamp(alpha, 0.0, 1.0); }

// A box that is flat in either direction counts as empty, so one 100 wide and 0 high reports width
// 0.
double DisplayObject::width() const {
  LocalBox box = localBox();
  return box.empty() ? 0 : box.right - box.left;
}

double DisplayObject::height() const {
  LocalBox box = localBox();
  return box.empty() ? 0 : box.bottom - box.top;
}

// With width 100, an anchor of 0.5 gives -50 to 50 and an anchor of 0 gives 0 to 100.
LocalBox DisplayObject::anchoredBox(double width, double height) const {
  const double left = -anchorX_ * width, top = -anchorY_ * height;
  return {left, top, left + width, top + height};
}

bool DisplayObject::containsLocalPoint(Point p) const {
  LocalBox box = localBox();
  return !box.empty() && p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}

// Climbs the parents, multiplying each on the left so that the nearest one applies first: a child
// at x 10 in a group at x 100 with scale 2 lands at 120. If the topmost group is an inner group,
// the climb goes on through its owner, shifted by the owner's inner origin.
Affine DisplayObject::contentTransform() const {
  Affine transform = localTransform();
  const DisplayObject* top = this;
  for (const Group* g = parent_; g; g = g->parent()) {
    transform = g->localTransform() * transform;
    top = g;
  }
  if (const DisplayObject* owner = top->owner_) {
    const Point origin = owner->innerOrigin();
    transform = owner->contentTransform() * Affine::translation(origin.x, origin.y) * transform;
  }
  return transform;
}

ListenerId DisplayObject::addEventListener(std::string_view name, Signal<Event>::Listener listener) {
  if (!events_) events_ = std::make_unique<EventDispatcher>();
  return events_->add(name, std::move(listener));
}

bool DisplayObject::removeEventListener(ListenerId id) { return events_ && events_->remove(id); }

bool DisplayObject::hasEventListener(std::string_view name) const { return events_ && events_->hasListeners(name); }

ListenerId DisplayObject::addTouchListener(TouchListener listener) {
  if (!touch_) touch_ = std::make_unique<Signal<TouchEvent>>();
  return touch_->add(std::move(listener));
}

bool DisplayObject::removeTouchListener(ListenerId id) { return touch_ && touch_->remove(id); }

bool DisplayObject::dispatchEvent(const Event& event) {
  if (!events_) return false;
  // Keeps this object, and the dispatcher it owns, alive if a listener removes it. The object may
  // be destroyed as the scope ends, so nothing may touch members after the dispatch returns.
  DispatchScope scope;
  return events_->dispatch(event);
}

bool DisplayObject::dispatchTouch(const TouchEvent& event) {
  if (!touch_) return false;
  DispatchScope scope;
  return touch_->emitUntilHandled(event);
}

void DisplayObject::toFront() {
  if (parent_) parent_->toFront(*this);
}

void DisplayObject::toBack() {
  if (parent_) parent_->toBack(*this);
}

void DisplayObject::removeSelf() {
  if (parent_) parent_->remove(*this);
}

// Objects removed while one of their own listeners runs wait here until the dispatch is over.
namespace {
int dispatchDepth = 0;
std::vector<std::unique_ptr<DisplayObject>>& graveyard() {
  static std::vector<std::unique_ptr<DisplayObject>> dead;
  return dead;
}
}  // namespace

DispatchScope::DispatchScope() { ++dispatchDepth; }

DispatchScope::~DispatchScope() {
  // Only the outermost scope sweeps: leaving a nested one takes the depth from 2 to 1 and returns
  // here.
  if (--dispatchDepth > 0) return;
  ++dispatchDepth;  // destructors may dispatch too; keep them from re-entering the sweep
  while (!graveyard().empty()) {
    // The batch is moved out first because destructors may add to the graveyard while it is being
    // destroyed; the loop then picks up those additions.
    auto dead = std::move(graveyard());
    graveyard().clear();
    dead.clear();
  }
  --dispatchDepth;
}

void destroyWhenSafe(std::unique_ptr<DisplayObject> object) {
  if (!object) return;
  // Announced even when destruction has to wait, so a parked object can no longer be reached
  // through its handle.
  announceRemoval(*object);
  if (dispatchDepth > 0) {
    graveyard().push_back(std::move(object));
  } else {
    DispatchScope scope;  // removals triggered by the destructors are deferred behind this one
    object.reset();
  }
}

}  // namespace platform
