/*
 * Fills the engine's particle package with the looks and emitters the game uses. Four small
 * functions each return one particle type as a plain value; createParticlePresets registers each
 * under a name, then builds the emitters that refer to it by that name. A type is therefore
 * defined before the first emitter that uses it. Access goes through gameParticles, which gives
 * null without an engine, and the functions here that need the package then do nothing.
 */
#include "app/particle_presets.h"

#include "app/game_context.h"
#include "platform/display/group.h"
#include "platform/host/engine.h"
#include "platform/particles/particles.h"

namespace {

using platform::BlendMode;
using platform::EmissionShape;
using platform::ParticleType;

ParticleType smoke() {
  ParticleType t;
  t.image = "images/particles/smoke.png";
  t.width = t.height = 128;
  t.velocityStart = 0;
  t.alphaStart = 0;
  // The smoke stops brightening at half opacity. Read as change per second, 0.5 / 0.5 takes 1 s to
  // reach it, and the fade that begins at 3000 ms takes another 1 s, which ends at the 4000 ms
  // lifetime.
  t.alphaMax = 0.5;
  t.fadeInSpeed = 0.5;
  t.fadeOutSpeed = -0.5;
  t.fadeOutDelay = 3000;
  t.scaleStart = 2.8;
  t.scaleVariation = 1.5;
  t.scaleInSpeed = 0.2;
  t.scaleMax = 6;
  t.rotationVariation = 360;
  t.rotationChange = 10;
  t.weight = 0.01;
  t.shape = EmissionShape::line;
  t.radius = 400;
  t.lifetime = 4000;
  return t;
}

ParticleType cup() {
  ParticleType t;
  t.image = "images/particles/ParticleCup.png";
  t.width = 22;
  t.height = 27;
  t.velocityStart = 150;
  t.alphaStart = 0;
  t.fadeInSpeed = 2;
  t.fadeOutSpeed = -1;
  t.fadeOutDelay = 1000;
  t.scaleStart = 1.2;
  t.scaleVariation = 0.4;
  t.rotationVariation = 10;
  t.rotationChange = 0;
  t.weight = 0.2;
  t.shape = EmissionShape::line;
  t.radius = 120;
  t.lifetime = 3000;
  return t;
}

ParticleType heroPooof() {
  ParticleType t;
  t.image = "images/particles/HeroPooof.png";
  t.width = t.height = 16;
  t.velocityStart = 0;
  t.alphaStart = 0;
  t.fadeInSpeed = 1;
  t.fadeOutSpeed = -1;
  // With speeds per second, 300 ms of delay plus a fade of 1 / 1 = 1 s gives the 1300 ms lifetime,
  // so these three values change together.
  t.fadeOutDelay = 300;
  t.scaleStart = 1.8;
  t.scaleVariation = 0.4;
  t.rotationVariation = 360;
  t.rotationChange = 20;
  t.weight = 0;
  t.shape = EmissionShape::ring;
  t.radius = 10;
  t.lifetime = 1300;
  return t;
}

ParticleType rings() {
  ParticleType t;
  t.image = "images/particles/ParticleRingStart.png";
  t.width = t.height = 32;
  t.velocityStart = 0;
  t.alphaStart = 1;
  t.fadeInSpeed = 0;
  t.fadeOutSpeed = -0.4;
  t.fadeOutDelay = 0;
  t.scaleStart = 0.2;
  t.scaleVariation = 0;
  t.scaleInSpeed = 0.8;
  t.weight = 0;
  t.shape = EmissionShape::point;
  t.radius = 0;
  t.lifetime = 3000;
  t.followsEmitterRotation = false;
  t.blend = BlendMode::normal;
  return t;
}

// One emitter with its one type; none shows its marker.
void makeEmitter(platform::Particles& particles, const std::string& name, double x, double y, double rotation,
                 bool loops, const char* type, double rate, double durationMs, double delayMs) {
  // The emitter is created first because attach refers to it by name; the caller has already
  // defined the type.
  particles.createEmitter(name, x, y, rotation, false, loops);
  particles.attach(name, type, rate, durationMs, delayMs);
}

}  // namespace

platform::Particles* gameParticles(GameContext& game) { return game.engine ? game.engine->particles : nullptr; }

void putEmitterOnTop(GameContext& game, std::string_view emitter, platform::Group& group) {
  platform::Particles* particles = gameParticles(game);
  // A missing package and a missing display object both end as null here, so one test covers both.
  if (platform::DisplayObject* object = particles ? particles->displayObject(emitter) : nullptr) group.insert(*object);
}

std::string ringEmitterName(int n) { return "E_Rings_" + std::to_string(n); }

void createParticlePresets(GameContext& game) {
  platform::Particles* particles = gameParticles(game);
  if (!particles) return;
  particles->defineType("Smoke", smoke());
  makeEmitter(*particles, "E1", 160, 200, 90, true, "Smoke", 1, 99999, 200);
  if (auto* menuBGGroup = platform::resolveAs<platform::Group>(game.appState.menuBGGroup))
    menuBGGroup->insert(*particles->displayObject("E1"));
  particles->defineType("Cup", cup());
  makeEmitter(*particles, "E_Cup", 160, 110, 0, false, "Cup", 8, 2000, 200);
  particles->defineType("HeroPooof", heroPooof());
  makeEmitter(*particles, "E_HeroPooof", 160, 320, 0, false, "HeroPooof", 8, 700, 100);
  // Shares its type with E_HeroPooof, so a change in heroPooof() alters both bursts.
  makeEmitter(*particles, "E_BrotherPooof", 160, 320, 0, false, "HeroPooof", 8, 700, 100);
  particles->defineType("Rings", rings());
  for (int n = 1; n <= kNumberOfRingEmitters; ++n)
    makeEmitter(*particles, ringEmitterName(n), 160, 320, 0, false, "Rings", 5, 1000, 50);
}
