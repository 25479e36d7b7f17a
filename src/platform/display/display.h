// display: the retained display tree's base object.
// Every object has a position (its anchor point in the parent's coordinates), a clockwise
// rotation in degrees, a scale, an alpha that multiplies down the tree, visibility, an anchor
// (0..1 of its own box, default 0.5), a blend mode and a fill colour (the tint of images).
// The tree owns its objects (see group.h). Everyone else keeps an ObjectHandle, which
// resolves to nullptr as soon as the object is removed. Removing an object removes its
// subtree; the removal signal and each object's BodyLink hear about it first.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display/display_math.h"
#include "platform/input/input_events.h"
#include "platform/runtime/event.h"
#include "platform/runtime/signal.h"

namespace platform {

class Group;
class DisplayObject;
class DrawList;

enum class BlendMode { normal, add, multiply };

// The physics module attaches one of these to an object that has a body. A body's pose is
// the object's own x, y and rotation, whatever its ancestors do.
class BodyLink {
 public:
  virtual ~BodyLink() = default;
  // Code set x, y or rotation: the body moves there.
  virtual void displayPoseChanged(DisplayObject& object) = 0;
  // The object is being removed: the body (and its joints) go with it.
  virtual void displayObjectRemoved(DisplayObject& object) = 0;
};

// Local axis-aligned box of an object, anchor already applied.
struct LocalBox {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
};

using TouchListener = std::function<bool(const TouchEvent&)>;

struct ObjectRemoval {
  DisplayObject& object;
};

class DisplayObject {
 public:
  enum class Kind { group, image, sprite, rect, circle, line, text, snapshot, particles };

  explicit DisplayObject(Kind kind);
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }
  ObjectHandle handle() const { return handle_; }
  Group* parent() const { return parent_; }

  double x() const { return x_; }
  double y() const { return y_; }
  double rotation() const { return rotation_; }
  void setX(double x);
  void setY(double y);
  void setPosition(double x, double y);
  void setRotation(double degrees);
  void translate(double dx, double dy) { setPosition(x_ + dx, y_ + dy); }
  // Pose from a physics step: no echo to the BodyLink.
  void setPoseFromBody(double x, double y, double degrees);

  double xScale() const { return xScale_; }
  double yScale() const { return yScale_; }
  void setXScale(double s) { xScale_ = s; }
  void setYScale(double s) { yScale_ = s; }
  void setScale(double sx, double sy) {
    xScale_ = sx;
    yScale_ = sy;
  }

  double alpha() const { return alpha_; }
  void setAlpha(double alpha);
  bool isVisible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }
  // Hidden (invisible or alpha 0) objects take touches only when hit-testable.
  bool isHitTestable() const { return hitTestable_; }
  void setHitTestable(bool testable) { hitTestable_ = testable; }
  bool isShown() const { return visible_ && alpha_ > 0; }

  double anchorX() const { return anchorX_; }
  double anchorY() const { return anchorY_; }
  void setAnchor(double ax, double ay) {
    anchorX_ = ax;
    anchorY_ = ay;
  }

  BlendMode blendMode() const { return blend_; }
  void setBlendMode(BlendMode mode) { blend_ = mode; }
  Color fillColor() const { return fill_; }
  void setFillColor(Color color) { fill_ = color; }

  // Size in local points before scale; groups measure their children.
  double width() const;
  double height() const;
  virtual LocalBox localBox() const { return {}; }
  // Whether a point in local coordinates lies on the object (for touches).
  virtual bool containsLocalPoint(Point p) const;

  Affine localTransform() const { return Affine::place(x_, y_, rotation_, xScale_, yScale_); }
  Affine contentTransform() const;
  Point localToContent(Point local) const { return contentTransform().apply(local); }
  Point contentToLocal(Point content) const { return contentTransform().inverted().apply(content); }

  // Named per-object events (node events and the like).
  ListenerId addEventListener(std::string_view name, Signal<Event>::Listener listener);
  bool removeEventListener(ListenerId id);
  bool dispatchEvent(const Event& event);
  bool hasEventListener(std::string_view name) const;

  ListenerId addTouchListener(TouchListener listener);
  bool removeTouchListener(ListenerId id);
  bool hasTouchListeners() const { return touch_ && !touch_->empty(); }
  // True when a listener reported the touch as handled.
  bool dispatchTouch(const TouchEvent& event);

  void setBodyLink(BodyLink* link) { bodyLink_ = link; }
  BodyLink* bodyLink() const { return bodyLink_; }

  // Draw order helpers; no-ops outside a group.
  void toFront();
  void toBack();
  // Removes the object and its subtree from the tree; it is destroyed at once, or right
  // after the event dispatch that is running.
  void removeSelf();

  // Emits the object's geometry in target coordinates (`toTarget` maps local points).
  virtual void draw(DrawList& list, const Affine& toTarget, float alpha) const {}
  // A group this object owns outside the tree's child lists (a snapshot's contents), and
  // where that group's origin lies in this object's local coordinates.
  virtual Group* innerGroup() const { return nullptr; }
  virtual Point innerOrigin() const { return {}; }

 protected:
  LocalBox anchoredBox(double width, double height) const;
  // Marks `inner` as this object's inner group, so its contents convert to content points.
  void adoptInner(DisplayObject& inner) { inner.owner_ = this; }

 private:
  friend class Group;
  friend void announceRemoval(DisplayObject& object);

  Kind kind_;
  ObjectHandle handle_;
  Group* parent_ = nullptr;
  const DisplayObject* owner_ = nullptr;  // set on inner groups only
  bool removalAnnounced_ = false;
  double x_ = 0, y_ = 0, rotation_ = 0, xScale_ = 1, yScale_ = 1, alpha_ = 1;
  double anchorX_ = 0.5, anchorY_ = 0.5;
  bool visible_ = true, hitTestable_ = false;
  BlendMode blend_ = BlendMode::normal;
  Color fill_;
  BodyLink* bodyLink_ = nullptr;
  std::unique_ptr<EventDispatcher> events_;
  std::unique_ptr<Signal<TouchEvent>> touch_;
};

// The live object behind a handle, or nullptr once it has been removed.
DisplayObject* resolve(ObjectHandle handle);

template <class T>
T* resolveAs(ObjectHandle handle) {
  return dynamic_cast<T*>(resolve(handle));
}

// A handle that knows the kind of object it names: it resolves to that object, or to nothing
// once the object is gone. For records that keep an object beyond the call that found it.
template <class T>
class TypedHandle {
 public:
  TypedHandle() = default;
  explicit TypedHandle(const T* object) : handle_(object ? object->handle() : ObjectHandle{}) {}

  T* get() const { return resolveAs<T>(handle_); }
  ObjectHandle handle() const { return handle_; }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const TypedHandle&, const TypedHandle&) = default;

 private:
  ObjectHandle handle_;
};

// Fired for every object (subtree first its root, then its children) just before it is destroyed.
Signal<ObjectRemoval>& displayRemovals();

// While one lives, destroyed objects are kept until the outermost scope ends, so a listener
// may remove the object that is dispatching to it.
class DispatchScope {
 public:
  DispatchScope();
  ~DispatchScope();
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;
};

// Announces the removal, then destroys the object now or when the running dispatch ends.
void destroyWhenSafe(std::unique_ptr<DisplayObject> object);

// Pre-order removal notice for a subtree: handles go inert, body links and listeners hear it.
void announceRemoval(DisplayObject& object);

}  // namespace platform
