// level_tips: the hints shown as an alert when certain prisons start (never on a replay and never
// in green-screen mode). While a tip is on screen the characters are held and the clock waits.
#pragma once
#include <string_view>

struct LevelTip {
  int world, level;
  std::string_view title, text;  // string-table keys
};

// The tip of that prison, or nothing.
const LevelTip* levelTip(int world, int level);
