// harness_script: the harness's script language, read into one list of actions by frame.
// A line is "FRAME COMMAND ARGS..."; '#' starts a comment. A tap is read as its two touches;
// drags and rotates stay one stroke each and give their touches frame by frame as the run
// reaches them, so a long stroke costs no memory (its moves are limited to kMostMoves).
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
  std::size_t order = 0;  // the line's place in the script
};

// A drag (straight from one point to another) or a rotate (round the rotate centre): a touch
// down, `moves` moves on the frames after it, and the touch up on the next.
struct Stroke {
  std::uint64_t frame = 0;
  std::uint64_t moves = 1;
  bool circle = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a rotate keeps its angle in x2
  std::size_t order = 0;

  std::uint64_t lastFrame() const { return frame + moves + 1; }
  Action touchAt(std::uint64_t at) const;  // for a frame from `frame` to lastFrame()
};

// Over 46 hours of frames, far beyond any run; a larger count is a mistake.
inline constexpr std::int64_t kMostMoves = 10'000'000;

struct Script {
  std::vector<Action> actions;  // sorted by frame; same-frame actions keep their script order
  std::vector<Stroke> strokes;
  std::string error;  // "line N: ..." when the script is bad
};

Script parseScript(std::istream& in);
// Everything due at `frame`, in script order, into `due` (cleared first).
void actionsAt(const Script& script, std::uint64_t frame, std::vector<Action>& due);

// The finger of "rotate": it circles this point at this radius, starting straight above it.
inline constexpr double kRotateCentreX = 160, kRotateCentreY = 192, kRotateRadius = 100;

}  // namespace harness
