// characters: the hero and his brother, one implementation with a `Who`.
// A character waits at its start point for its first 10 physics frames (nothing can touch or
// kill it meanwhile), keeps its eye upright on screen, and can be held still by a stillo press:
// a press consumes one of the level's presses and holds the character weightless until the
// next press on the same button lets go (a release never gives the press back). Two charged
// brothers that touch stand still for 30 frames and explode. A death explodes the dying one at
// once and the other 10 ms later.
#pragma once
#include "app/game_context.h"
#include "game/who.h"
#include "platform/physics/physics_types.h"
#include "platform/runtime/event.h"

// The eye's frame notification: the frame that ends the idle stretch sends the eye back to 1.
void characterAnimNotifier(GameContext& game, Who who, const platform::Event& event);

// A press on the character's stillo button: hold, release, or nothing without presses left.
void stilloButtonPressed(GameContext& game, Who who);
// The button's images as when nothing is held.
void showStilloButtonReleased(GameContext& game, Who who);

void showChargedLines(GameContext& game, Who who);
// The hero and the brother touched.
void heroBrotherCollision(GameContext& game, platform::ContactPhase phase);

// Kills the character (the contact, laser, liquid or the charged pair's count-down).
void characterHostileCollision(GameContext& game, Who who);
inline void heroHostileCollision(GameContext& game) { characterHostileCollision(game, Who::hero); }
inline void brotherHostileCollision(GameContext& game) { characterHostileCollision(game, Who::brother); }
// The other character's explosion, 10 ms after a death.
void secondaryExplosion(GameContext& game, Who who);

// Per-frame steps (level_frame calls them in its order).
void holdCharactersAtStart(GameContext& game);
void holdStilledCharacters(GameContext& game);
void keepEyesUprightAndSparksOnCharacters(GameContext& game);
void countDownChargedPair(GameContext& game);

// Lets go of the joint of a stillo press, if one holds the character.
void removeHoldJoint(GameContext& game, Character& c);

// Whether the start hold of the character is over (collision rules ignore it until then).
bool characterIsAwake(const GameContext& game, Who who);
