// who: the hero and his brother are one kind of character. Everything the game keeps twice, once
// under the hero's names and once under the brother's, is reached through `character(game, who)`,
// so that each rule is written once with a `Who`.
#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "app/game_context.h"

enum class Who { hero, brother };
inline constexpr std::array<Who, 2> kBothCharacters{Who::hero, Who::brother};

inline Who otherCharacter(Who who) { return who == Who::hero ? Who::brother : Who::hero; }

// The fixed names and numbers that differ between the two.
struct CharacterTraits {
  std::string_view bodyName, eyeName, myName;
  std::string_view loopNotification;  // the eye frame value that sends the eye back to frame 1
  int heldEyeFrame;
  int portalEyeFrame;
  double chargeScale;     // of the charge sparks
  double explosionScale;  // times the character's own scale
  std::string_view burstEmitter;
  double overlayRotation;  // of the held button's pulse
};
const CharacterTraits& traits(Who who);

// References into the shared records for one character.
struct Character {
  Who who;
  const CharacterTraits& traits;
  std::optional<LevelCharacter>& body;
  bool& inGame;
  bool& isDead;
  bool& spiralsAway;
  platform::ObjectHandle& eyeAnim;
  platform::TweenId& breathesTween;
  bool& buttonDown;
  bool& inPortalTransit;
  int& pressesLeft;
  int& pressesAtStart;
  platform::JointId& touchJoint;
  platform::ObjectHandle& explodingEye;
  platform::ObjectHandle& charged;
  platform::ObjectHandle& buttonGroup;
  platform::ObjectHandle& buttonUP;
  platform::ObjectHandle& buttonDOWN;
  platform::ObjectHandle& buttonOverlay;
  platform::TweenId& buttonOverlayTween;
  platform::ObjectHandle& buttonText;
  platform::ObjectHandle& buttonTouchCircle;
  platform::ListenerId& buttonListener;
};
Character character(GameContext& game, Who who);
