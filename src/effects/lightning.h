// lightning: the short white bolt that strikes a pressed menu button.
// A straight line from start to end is split four times over: each pass breaks every line at
// its midpoint pushed sideways by a random amount (40 points either way, halved each pass), and
// when the pass's coin says so every split grows a side branch of 0.7 of the way back to the
// line's start, thinner and fainter; a branch that is split later becomes a full bolt line.
// The coin and the displacements are reseeded from the frame time (the i-th split of a pass
// from time × i, the coin from the time alone), so one drawing either branches at every split
// (81 lines) or nowhere (16), and bolts started together flicker alike. A bolt draws itself on
// its 3rd, 6th, 9th and 11th frame, through a blur where the graphics processor allows it,
// and is gone on the 12th; any number may be alive at once, and nothing refers to them.
#pragma once
#include <vector>

#include "effects/vector2d.h"
#include "platform/display/display.h"
#include "platform/runtime/random.h"

struct GameContext;

namespace platform {
class Group;
class Runtime;
}  // namespace platform

struct BoltLine {
  Vector2D from, to;
  double width = 4;
  double alpha = 1;
};

// One drawing of a bolt into `lines` (replacing what was there); `scratch` is reused space.
void drawBoltLines(std::vector<BoltLine>& lines, std::vector<BoltLine>& scratch, Vector2D start, Vector2D end,
                   double timeMs, platform::Random& random);

// The picture's content: the lines of the latest drawing, white.
class BoltLines : public platform::DisplayObject {
 public:
  BoltLines() : DisplayObject(Kind::line) {}
  std::vector<BoltLine>& lines() { return lines_; }
  const std::vector<BoltLine>& lines() const { return lines_; }
  void draw(platform::DrawList& list, const platform::Affine& toTarget, float alpha) const override;

 private:
  std::vector<BoltLine> lines_;
};

// Strikes a bolt from (x1, y1) to (x2, y2), content points, on top of `parent` (the stage).
// Answers the bolt's picture (a snapshot whose group holds one BoltLines).
platform::ObjectHandle newLightning(platform::Runtime& runtime, platform::Group& parent, bool blur, double x1,
                                    double y1, double x2, double y2);
// The game's form: on the stage, blurred when the graphics processor has precise shaders.
void newLightning(GameContext& game, double x1, double y1, double x2, double y2);
