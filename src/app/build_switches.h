// build_switches: the values fixed when the game is built. They live in the game context so
// that a test can build the game as another platform family or in debug mode.
#pragma once
#include <string>

struct BuildSwitches {
  bool IS_DEBUG_VERSION = false;           // start-up seeds the settings with solved worlds
  bool MODE_GREEN = false;                 // video recording: green play background, no tips
  bool MODE_SHOW_TOUCH = false;            // a pulsing finger marker where the level is turned
  double MENU_CHANGE_ROTATION_TIME = 0.7;  // seconds of every turn of the menu wheel
  std::string targetPlatform = "ANDROID";  // also "IOS" and "FIRE"

  // The wait between the heavy start-up steps.
  int startUpStepDelayMs() const { return targetPlatform == "FIRE" ? 500 : 200; }
};
