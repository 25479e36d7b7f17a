/*
 * Builds a jagged bolt as a list of segments and shows it for a few frames inside a snapshot.
 * newLightning creates the picture and a frame listener; the listener decides on which frames
 * redraw runs, and redraw has drawBoltLines refill the list before it invalidates the snapshot.
 * The Bolt is shared state owned by the listener's closure, and it refers to the display objects
 * by handle, so a picture that has gone is skipped.
 */
#include "effects/lightning.h"

#include <cmath>
#include <memory>

#include "app/game_context.h"
#include "platform/display/group.h"
#include "platform/display/snapshot.h"
#include "platform/host/engine.h"
#include "platform/render/render_batch.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr double kPictureWidth = 320, kPictureHeight = 480;
constexpr double kMainWidth = 4, kBranchWidth = 2, kBranchAlpha = 0.6;
constexpr int kPasses = 4;
constexpr int kFirstDisplacement = 40;
constexpr double kBranchLength = 0.7;
constexpr int kLastCount = 9;  // drawn on every third count up to this, then once more

// Seeds are whole and non-negative: 1234.5 gives 1235, and so does -1234.5.
std::uint64_t seedFrom(double value) { return static_cast<std::uint64_t>(std::llround(std::abs(value))); }

struct Bolt {
  platform::ObjectHandle picture, lines;
  platform::ListenerId listener = 0;
  Vector2D start, end;
  int counter = 0;
  bool done = false;
  platform::Random random;
  std::vector<BoltLine> scratch;
};

void redraw(Bolt& bolt, double timeMs) {
  auto* lines = platform::resolveAs<BoltLines>(bolt.lines);
  auto* picture = platform::resolveAs<platform::Snapshot>(bolt.picture);
  if (!lines || !picture) return;
  drawBoltLines(lines->lines(), bolt.scratch, bolt.start, bolt.end, timeMs, bolt.random);
  picture->invalidate();
}

}  // namespace

void drawBoltLines(std::vector<BoltLine>& lines, std::vector<BoltLine>& scratch, Vector2D start, Vector2D end,
                   double timeMs, platform::Random& random) {
  lines.clear();
  lines.push_back({start, end, kMainWidth, 1});
  // The passes displace by up to 40, 20, 10 and 5, so later splits add finer detail without
  // bending the overall path much.
  int range = kFirstDisplacement;
  for (int pass = 0; pass < kPasses; ++pass) {
    // Each line of the pass, in order, gives its two halves and maybe a branch, in order.
    scratch.clear();
    // Counts from 1 because i multiplies the time in the seed; from 0 the first line's shift would
    // be the same at any time.
    for (std::size_t i = 1; i <= lines.size(); ++i) {
      const Vector2D p = lines[i - 1].from, q = lines[i - 1].to;
      // If p and q coincide, Normalize leaves a zero vector, so the midpoint stays on them instead
      // of becoming NaN.
      const Vector2D normal = Vector2D::Perpendicular(Vector2D::Normalize(Vector2D::Sub(q, p)));
      random.seed(seedFrom(timeMs * static_cast<double>(i)));
      const int shift = random.integer(-range, range);
      const Vector2D mid = Vector2D::Add(Vector2D::Div(Vector2D::Add(p, q), 2), Vector2D::Mult(normal, shift));
      scratch.push_back({p, mid, kMainWidth, 1});
      scratch.push_back({mid, q, kMainWidth, 1});
      random.seed(seedFrom(timeMs));
      if (random.integer(1, 2) == 1)
        scratch.push_back({mid, Vector2D::Add(mid, Vector2D::Mult(Vector2D::Sub(mid, p), kBranchLength)), kBranchWidth,
                           kBranchAlpha});
    }
    lines.swap(scratch);
    range /= 2;
  }
}

void BoltLines::draw(platform::DrawList& list, const platform::Affine& toTarget, float alpha) const {
  for (const BoltLine& line : lines_)
    list.segment(blendMode(), toTarget, {line.from.x, line.from.y}, {line.to.x, line.to.y}, line.width, fillColor(),
                 alpha * static_cast<float>(line.alpha));
}

platform::ObjectHandle newLightning(platform::Runtime& runtime, platform::Group& parent, bool blur, double x1,
                                    double y1, double x2, double y2) {
  auto bolt = std::make_shared<Bolt>();
  const Vector2D centre{kPictureWidth / 2, kPictureHeight / 2};
  // The snapshot's contents are measured from its centre, so (160, 100) becomes (0, -140).
  bolt->start = Vector2D::Sub({x1, y1}, centre);
  bolt->end = Vector2D::Sub({x2, y2}, centre);
  auto& picture = parent.add<platform::Snapshot>(kPictureWidth, kPictureHeight);
  picture.setPosition(centre.x, centre.y);
  if (blur) picture.setFilter(platform::SnapshotFilter::blur, 1);
  auto& lines = picture.group().add<BoltLines>();
  // Three lines for each one over four passes make 3, 9, 27, 81. Both vectors need the room, as
  // each pass swaps them.
  lines.lines().reserve(81);
  bolt->scratch.reserve(81);
  bolt->picture = picture.handle();
  bolt->lines = lines.handle();
  platform::Runtime* clock = &runtime;
  bolt->listener = runtime.enterFrame.add([bolt, clock](const platform::FrameEvent& frame) {
    if (bolt->done) {
      if (auto* p = platform::resolve(bolt->picture)) p->removeSelf();
      clock->enterFrame.remove(bolt->listener);
      return false;
    }
    // After the drawing at count 9, the tenth frame only raises the counter to 10; the eleventh
    // lands here and falls through to a last redraw, and the twelfth finds done set and removes
    // everything.
    if (bolt->counter > kLastCount) {
      bolt->counter = 0;
      bolt->done = true;
    } else if (++bolt->counter % 3 != 0) {
      return false;
    }
    redraw(*bolt, frame.time);
    return false;
  });
  return picture.handle();
}

void newLightning(GameContext& game, double x1, double y1, double x2, double y2) {
  if (!game.engine || !game.engine->runtime || !game.engine->stage) return;
  newLightning(*game.engine->runtime, *game.engine->stage, game.device.hasHighPrecisionShaders, x1, y1, x2, y2);
}
