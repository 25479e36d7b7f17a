// particle_presets: the game's four particle types and thirteen emitters, made once at load
// time in this order: "Smoke" and the menu smoke "E1" (put into `menuBGGroup`), "Cup" and the
// record shower "E_Cup", "HeroPooof" with the bursts "E_HeroPooof" and "E_BrotherPooof", and
// "Rings" with "E_Rings_1" … "E_Rings_9" for the elements a trigger acts on. Everything else
// only moves, starts and stops them by name through `gameParticles`. The package's per-frame
// update is left off; start-up switches it on when it first starts "E1".
#pragma once
#include <string>
#include <string_view>

struct GameContext;

namespace platform {
class Group;
class Particles;
}  // namespace platform

inline constexpr int kNumberOfRingEmitters = 9;

// Creates the presets in the engine's particle package; without one it does nothing.
void createParticlePresets(GameContext& game);
// The engine's particle package, or null in a game without a platform.
platform::Particles* gameParticles(GameContext& game);
// Puts the named emitter's display object on top of `group`; nothing without one.
void putEmitterOnTop(GameContext& game, std::string_view emitter, platform::Group& group);
// "E_Rings_1" … "E_Rings_9".
std::string ringEmitterName(int n);
