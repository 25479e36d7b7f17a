/*
 * Computes easing curves from one accelerating formula per family. Templates take that formula as
 * a compile-time argument and mirror or join it into the other forms, which a macro then turns
 * into plain functions. The name lookup returns pointers to those functions, and no curve keeps
 * state between calls.
 */
#include "platform/runtime/easing.h"

#include <cmath>
#include <utility>

namespace platform::easing {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Every curve family is written once as its "in" form; the other three are derived from it.
template <double (*in)(double)>
double out(double p) {
  // Turns the curve by 180 degrees: quad at 0.25 gives 1 - 0.75² = 0.4375.
  return 1 - in(1 - p);
}
template <double (*in)(double)>
double inOut(double p) {
  // Each half runs the curve at double speed and half height, meeting at 0.5; quad at 0.75 gives 1
  // - 0.25 / 2 = 0.875.
  return p < 0.5 ? in(2 * p) / 2 : 1 - in(2 - 2 * p) / 2;
}
template <double (*in)(double)>
double outIn(double p) {
  return p < 0.5 ? out<in>(2 * p) / 2 : 0.5 + in(2 * p - 1) / 2;
}

double quad(double p) { return p * p; }
double cubic(double p) { return p * p * p; }
double quart(double p) { return p * p * p * p; }
double quint(double p) { return p * p * p * p * p; }
double sine(double p) { return 1 - std::cos(p * kPi / 2); }
// The power alone would give 2^-10, about 0.001, at p = 0, so the start is pinned to 0.
double expo(double p) { return p <= 0 ? 0 : std::pow(2, 10 * (p - 1)); }
// The clamp keeps the square root from turning into NaN when p lies outside [-1, 1].
double circ(double p) { return 1 - std::sqrt(std::max(0.0, 1 - p * p)); }
// Negative while p is below overshoot / (overshoot + 1), about 0.63 for the default, which makes
// the pull back before the start; at p = 1 it is exactly 1.
double backWith(double p, double overshoot) { return p * p * ((overshoot + 1) * p - overshoot); }
double back(double p) { return backWith(p, kBackOvershoot); }
double elasticWith(double p, double period) {
  // The sine term does not vanish at p = 0, so both ends are returned exactly and values beyond
  // them stay flat.
  if (p <= 0 || p >= 1) return p <= 0 ? 0 : 1;
  const double q = p - 1;
  return -std::pow(2, 10 * q) * std::sin((q - period / 4) * (2 * kPi) / period);
}
double elastic(double p) { return elasticWith(p, 0.3); }
// The customary in-out forms swing wider: a larger overshoot and a longer period per half.
double backInOutHalf(double p) { return backWith(p, kBackOvershoot * 1.525); }
double elasticInOutHalf(double p) { return elasticWith(p, 0.45); }
double bounceOut(double p) {
  // Four parabolic arcs, each lower than the last, meeting 1 at p = 1.
  constexpr double n = 7.5625, d = 2.75;
  // n equals d squared, so this arc reaches exactly 1 at p = 1 / d, where the next begins.
  if (p < 1 / d) return n * p * p;
  // Shifts p to the arc's lowest point, whose height is top; the second arc ends at 0.5² + 0.75 =
  // 1.
  const auto arc = [&](double centre, double top) {
    p -= centre / d;
    return n * p * p + top;
  };
  if (p < 2 / d) return arc(1.5, 0.75);
  if (p < 2.5 / d) return arc(2.25, 0.9375);
  return arc(2.625, 0.984375);
}
double bounce(double p) { return 1 - bounceOut(1 - p); }

}  // namespace

double linear(double p) { return p; }

#define STILLO_EASING_FAMILY(Name, in_, inOutHalf)             \
  double in##Name(double p) { return in_(p); }                 \
  double out##Name(double p) { return out<in_>(p); }           \
  double inOut##Name(double p) { return inOut<inOutHalf>(p); } \
  double outIn##Name(double p) { return outIn<in_>(p); }

STILLO_EASING_FAMILY(Quad, quad, quad)
STILLO_EASING_FAMILY(Cubic, cubic, cubic)
STILLO_EASING_FAMILY(Quart, quart, quart)
STILLO_EASING_FAMILY(Quint, quint, quint)
STILLO_EASING_FAMILY(Sine, sine, sine)
STILLO_EASING_FAMILY(Expo, expo, expo)
STILLO_EASING_FAMILY(Circ, circ, circ)
STILLO_EASING_FAMILY(Back, back, backInOutHalf)
STILLO_EASING_FAMILY(Elastic, elastic, elasticInOutHalf)
STILLO_EASING_FAMILY(Bounce, bounce, bounce)
#undef STILLO_EASING_FAMILY

Easing byName(std::string_view name) {
  static constexpr std::pair<std::string_view, Easing> kCurves[] = {
      {"linear", linear},
#define STILLO_EASING_NAMES(Name) \
  {"in" #Name, in##Name}, {"out" #Name, out##Name}, {"inOut" #Name, inOut##Name}, {"outIn" #Name, outIn##Name},
      STILLO_EASING_NAMES(Quad) STILLO_EASING_NAMES(Cubic) STILLO_EASING_NAMES(Quart) STILLO_EASING_NAMES(Quint)
          STILLO_EASING_NAMES(Sine) STILLO_EASING_NAMES(Expo) STILLO_EASING_NAMES(Circ) STILLO_EASING_NAMES(Back)
              STILLO_EASING_NAMES(Elastic) STILLO_EASING_NAMES(Bounce)
#undef STILLO_EASING_NAMES
  };
  for (const auto& [curveName, curve] : kCurves)
    if (curveName == name) return curve;
  return nullptr;
}

}  // namespace platform::easing
