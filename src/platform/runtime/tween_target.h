// tween_target: what a tween animates, seen through a small interface.
// A display object, a sprite or a plain number is bound to a TweenTarget that says whether it
// still exists and gets and sets one property. A tween whose target is gone stops silently.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

enum class TweenProperty : std::uint8_t { x, y, rotation, alpha, xScale, yScale, value };
inline constexpr int kTweenPropertyCount = 7;

class TweenTarget {
 public:
  virtual ~TweenTarget() = default;
  virtual bool isAlive() const = 0;
  virtual double get(TweenProperty property) const = 0;
  virtual void set(TweenProperty property, double value) = 0;
};

using TweenTargetRef = std::shared_ptr<TweenTarget>;

// A plain number the tween reads and writes through `value`; it is gone once the number's
// owner released it.
TweenTargetRef valueTarget(std::weak_ptr<double> value);

}  // namespace platform
