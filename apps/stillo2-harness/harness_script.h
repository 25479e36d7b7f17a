// harness_script: the harness's script language, read into one list of actions by frame.
// A line is "FRAME COMMAND ARGS..."; '#' starts a comment. Compound commands (tap, drag,
// rotate) are expanded into the touches they stand for, each at its own frame.
#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "platform/input/input_events.h"

namespace harness {

enum class ActionKind { touch, key, suspend, resume, start, debugPhysics, screenshot, state, quit };

struct Action {
  std::uint64_t frame = 0;
  ActionKind kind = ActionKind::touch;
  platform::TouchPhase phase = platform::TouchPhase::began;
  double x = 0, y = 0;
  std::int64_t touchId = 0;
  std::string text;  // key name or file name
  bool keyDown = true;
  bool on = true;  // debug physics on or off
  int world = 0, level = 0;
};

struct Script {
  std::vector<Action> actions;  // sorted by frame; same-frame actions keep their script order
  std::string error;            // "line N: ..." when the script is bad
};

Script parseScript(std::istream& in);

// The finger of "rotate": it circles this point at this radius, starting straight above it.
inline constexpr double kRotateCentreX = 160, kRotateCentreY = 192, kRotateRadius = 100;

}  // namespace harness
