/*
 * Lets a tween drive a plain number owned elsewhere; the weak pointer does not keep it alive, and
 * writes after its release do nothing.
 */
#include "platform/runtime/tween_target.h"

namespace platform {
namespace {

class ValueTarget final : public TweenTarget {
 public:
  explicit ValueTarget(std::weak_ptr<double> value) : value_(std::move(value)) {}
  bool isAlive() const override { return !value_.expired(); }
  double get(TweenProperty) const override {
    auto value = value_.lock();
    // The number can be gone even if isAlive() was asked before; it then reads as 0.
    return value ? *value : 0;
  }
  void set(TweenProperty, double v) override {
    if (auto value = value_.lock()) *value = v;
  }

 private:
  std::weak_ptr<double> value_;
};

}  // namespace

TweenTargetRef valueTarget(std::weak_ptr<double> value) { return std::make_shared<ValueTarget>(std::move(value)); }

}  // namespace platform
