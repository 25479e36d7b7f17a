/*
 * Computes alpha, scale and expiry from a particle's type and age alone, so nothing has to be
 * stored or advanced.
 */
#include "platform/particles/particle_type.h"

#include <algorithm>

namespace platform {

double particleAlpha(const ParticleType& type, double ageMs) {
  const double top = std::max(0.0, type.alphaMax);
  const double rising = std::min(ageMs, type.fadeOutDelay);
  const double atDelay = std::clamp(type.alphaStart + type.fadeInSpeed * rising / 1000, 0.0, top);
  if (ageMs <= type.fadeOutDelay) return atDelay;
  // From alpha 1 at a delay of 500, a speed of -2 gives 0.5 at age 750.
  return std::clamp(atDelay + type.fadeOutSpeed * (ageMs - type.fadeOutDelay) / 1000, 0.0, top);
}

double particleScale(const ParticleType& type, double startScale, double ageMs) {
  const double grown = startScale + type.scaleInSpeed * ageMs / 1000;
  if (type.scaleInSpeed <= 0) return std::max(0.0, grown);
  if (startScale >= type.scaleMax) return startScale;
  return std::min(grown, type.scaleMax);
}

bool particleExpired(const ParticleType& type, double ageMs) {
  if (ageMs >= type.lifetime) return true;
  // Only a fade under way counts, so a particle born at alpha 0 can still fade in.
  return type.fadeOutSpeed < 0 && ageMs > type.fadeOutDelay && particleAlpha(type, ageMs) <= 0;
}

}  // namespace platform
