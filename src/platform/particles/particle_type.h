// particle_type: how one kind of particle looks and moves over its life.
// Times are milliseconds, speeds per second. A particle is born at start alpha and scale; its
// alpha rises at the fade-in speed up to the maximum until the fade-out delay, then changes at
// the fade-out speed, and the particle goes when that brings it to 0 or its lifetime is over.
// Its scale grows at the scale-in speed up to the maximum scale and it turns at the rotation
// change. It starts at the emitter's place on the emission shape, moving at the start velocity
// away from the emitter (along the emitter's up direction for a point or a line, outwards for a
// circle or a ring), and its weight pulls it down in the coordinates of the emitter's group.
#pragma once
#include <limits>
#include <string>

#include "platform/display/display.h"

namespace platform {

// Codes of the emission shapes, as level and preset tables write them.
enum class EmissionShape {
  point = 0,   // at the emitter
  line = 1,    // on a line across the emitter's up direction, `radius` to each side
  circle = 2,  // anywhere inside a disc of `radius`
  ring = 3,    // on a circle of `radius`
};

// Downward acceleration in points per second squared that a weight of 1 gives.
inline constexpr double kParticleWeightAcceleration = 1000;

struct ParticleType {
  std::string image;               // resource path of the particle's picture
  double width = 16, height = 16;  // points, before scale
  double velocityStart = 0;        // points per second
  double alphaStart = 1;
  double alphaMax = 1;
  double fadeInSpeed = 0;   // alpha per second
  double fadeOutSpeed = 0;  // alpha per second, negative to fade
  double fadeOutDelay = 0;  // ms from birth until the fade-out speed applies
  double scaleStart = 1;
  double scaleVariation = 0;  // the start scale varies by up to this much either way
  double scaleInSpeed = 0;    // scale per second
  double scaleMax = std::numeric_limits<double>::infinity();
  double rotationVariation = 0;  // degrees either way about the start rotation
  double rotationChange = 0;     // degrees per second, clockwise
  double weight = 0;             // see kParticleWeightAcceleration
  EmissionShape shape = EmissionShape::point;
  double radius = 0;                   // points
  bool killOutsideScreen = false;      // goes as soon as its centre leaves the content area
  double lifetime = 1000;              // ms
  bool followsEmitterRotation = true;  // the start rotation adds the emitter's rotation
  BlendMode blend = BlendMode::normal;
};

// The curves every particle of a type follows, by age in ms. `scale` starts at the particle's
// own start scale; a start above the maximum stays where it is.
double particleAlpha(const ParticleType& type, double ageMs);
double particleScale(const ParticleType& type, double startScale, double ageMs);
// Whether a particle of this age is gone (lifetime over, or faded out).
bool particleExpired(const ParticleType& type, double ageMs);

}  // namespace platform
