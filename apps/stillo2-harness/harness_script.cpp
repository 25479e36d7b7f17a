/*
 * Reads script text into a Script and answers what is due on a given frame. parseScript cuts the
 * text into words and hands each line to a LineReader, which appends to the script's actions or
 * strokes, or returns an error message. Actions are sorted by frame once at the end, and actionsAt
 * relies on that to find a frame by binary search. Strokes stay unexpanded; their touches are
 * computed on request and merged in by line number.
 */
#include "harness_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <tuple>

namespace harness {
namespace {

using platform::TouchPhase;

// The word must be used up entirely; from_chars also reads "inf" and "nan", so isfinite keeps them
// out of the coordinates.
bool number(const std::string& word, double& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Refuses "1.5", trailing letters and values beyond 64 bits, but lets negative numbers through;
// callers check their own ranges.
bool whole(const std::string& word, std::int64_t& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool phaseNamed(const std::string& word, TouchPhase& phase) {
  for (TouchPhase p : {TouchPhase::began, TouchPhase::moved, TouchPhase::ended, TouchPhase::cancelled}) {
    if (word == platform::phaseName(p)) {
      phase = p;
      return true;
    }
  }
  return false;
}

// The finger of a rotate at `angle` degrees, clockwise on screen from straight above the centre.
std::pair<double, double> onTheCircle(double angle) {
  // Screen y grows downwards, so the cosine is subtracted: 0 degrees gives (160, 92), and 90
  // degrees gives (260, 192), right of the centre.
  const double r = angle * 3.14159265358979323846 / 180.0;
  return {kRotateCentreX + kRotateRadius * std::sin(r), kRotateCentreY - kRotateRadius * std::cos(r)};
}

// Reads one line, already split: words_[0] is the frame number and words_[1] the command, so at
// least two words must be present. Commands return an empty string on success and the error text
// otherwise. It writes straight into the Script it was given, which must outlive it.
class LineReader {
 public:
  LineReader(std::vector<std::string> words, Script& out, std::size_t order)
      : words_(std::move(words)), out_(out.actions), strokes_(out.strokes), order_(order) {}

  std::string read(std::uint64_t frame) {
    frame_ = frame;
    const std::string& command = words_[1];
    if (command == "touch") return touch();
    if (command == "tap") return tap();
    if (command == "drag") return drag();
    if (command == "rotate") return rotate();
    if (command == "key") return key();
    if (command == "suspend" || command == "resume" || command == "quit") {
      if (!arity(0)) return "takes no arguments";
      Action a = at(0);
      a.kind = command == "suspend" ? ActionKind::suspend : command == "resume" ? ActionKind::resume : ActionKind::quit;
      out_.push_back(a);
      return "";
    }
    if (command == "start") return start();
    if (command == "debug") return debug();
    if (command == "screenshot" || command == "state") return file(command);
    return "unknown command \"" + command + "\"";
  }

 private:
  // Counts only the arguments; the 2 stands for the frame number and the command.
  bool arity(std::size_t n) const { return words_.size() == n + 2; }
  // Does not check that the words exist, so arity must be tested first.
  bool numbers(std::size_t first, std::size_t count, double* out) const {
    for (std::size_t i = 0; i < count; ++i)
      if (!number(words_[first + i], out[i])) return false;
    return true;
  }
  Action at(std::uint64_t offset) const {
    Action a;
    a.frame = frame_ + offset;
    a.order = order_;
    return a;
  }
  // Reports the opposite way to the commands: "ok" when the stroke was stored, empty when the move
  // count is bad. For a circle only v[0], the angle, is read, so rotate can pass the address of a
  // single double.
  std::string stroke(bool circle, const double* v, const std::string& moves) {
    std::int64_t n = 0;
    if (!whole(moves, n) || n < 1 || n > kMostMoves) return "";
    Stroke made;
    made.frame = frame_;
    made.moves = static_cast<std::uint64_t>(n);
    made.circle = circle;
    made.x1 = circle ? 0 : v[0];
    made.y1 = circle ? 0 : v[1];
    made.x2 = circle ? v[0] : v[2];
    made.y2 = circle ? 0 : v[3];
    made.order = order_;
    strokes_.push_back(made);
    return "ok";
  }
  void finger(std::uint64_t offset, TouchPhase phase, double x, double y, std::int64_t id = 0) {
    Action a = at(offset);
    a.kind = ActionKind::touch;
    a.phase = phase;
    a.x = x;
    a.y = y;
    a.touchId = id;
    out_.push_back(a);
  }

  std::string touch() {
    if (!arity(3) && !arity(4)) return "touch needs a phase, X, Y and an optional ID";
    TouchPhase phase;
    double xy[2];
    std::int64_t id = 0;
    if (!phaseNamed(words_[2], phase)) return "unknown touch phase \"" + words_[2] + "\"";
    if (!numbers(3, 2, xy)) return "touch coordinates must be numbers";
    // words_[5] exists only with four arguments; without it the ID stays 0.
    if (arity(4) && !whole(words_[5], id)) return "touch ID must be a whole number";
    finger(0, phase, xy[0], xy[1], id);
    return "";
  }

  // "10 tap 50 60" puts the finger down on frame 10 and lifts it on frame 11. The second touch may
  // therefore be stored ahead of a later line's frame 10 action, which the final sort puts right.
  std::string tap() {
    double xy[2];
    if (!arity(2) || !numbers(2, 2, xy)) return "tap needs X and Y";
    finger(0, TouchPhase::began, xy[0], xy[1]);
    finger(1, TouchPhase::ended, xy[0], xy[1]);
    return "";
  }

  std::string drag() {
    double v[4];
    // The order of these tests matters: the word count guards the reads, and the stroke is stored
    // only once all four coordinates are known to be good.
    if (!arity(5) || !numbers(2, 4, v) || stroke(false, v, words_[6]).empty())
      return "drag needs X1 Y1 X2 Y2 and a number of moves from 1 to " + std::to_string(kMostMoves);
    return "";
  }

  std::string rotate() {
    double degrees;
    if (!arity(2) || !number(words_[2], degrees) || stroke(true, &degrees, words_[3]).empty())
      return "rotate needs DEGREES and a number of moves from 1 to " + std::to_string(kMostMoves);
    return "";
  }

  std::string key() {
    if (!arity(2) || (words_[3] != "down" && words_[3] != "up")) return "key needs a NAME and down or up";
    Action a = at(0);
    a.kind = ActionKind::key;
    a.text = words_[2];
    a.keyDown = words_[3] == "down";
    out_.push_back(a);
    return "";
  }

  std::string start() {
    std::int64_t w = 0, l = 0;
    if (!arity(2) || !whole(words_[2], w) || !whole(words_[3], l)) return "start needs a world and a prison number";
    // Checked while still 64 bits wide, so the casts to int below cannot lose anything.
    if (w < 1 || w > 4 || l < 1 || l > 25) return "start needs world 1-4 and prison 1-25";
    Action a = at(0);
    a.kind = ActionKind::start;
    a.world = static_cast<int>(w);
    a.level = static_cast<int>(l);
    out_.push_back(a);
    return "";
  }

  std::string debug() {
    if (!arity(2) || words_[2] != "physics" || (words_[3] != "on" && words_[3] != "off"))
      return "debug needs physics and on or off";
    Action a = at(0);
    a.kind = ActionKind::debugPhysics;
    a.on = words_[3] == "on";
    out_.push_back(a);
    return "";
  }

  std::string file(const std::string& command) {
    if (!arity(1)) return command + " needs one file name";
    const std::string& name = words_[2];
    const std::string extension = command == "screenshot" ? ".png" : ".json";
    // A bare ".png" is refused, since something must precede the extension. This test also keeps
    // the subtraction below from wrapping round on short names.
    if (name.size() <= extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
      return command + " file must end in " + extension;
    Action a = at(0);
    a.kind = command == "screenshot" ? ActionKind::screenshot : ActionKind::state;
    a.text = name;
    out_.push_back(a);
    return "";
  }

  std::vector<std::string> words_;
  std::vector<Action>& out_;
  std::vector<Stroke>& strokes_;
  // The script line number, copied into each action and stroke so that those of one frame can be
  // put back in script order.
  std::size_t order_;
  std::uint64_t frame_ = 0;
};

}  // namespace

// A drag from x 0 to 80 with 4 moves at frame 100 begins at 0, moves to 20, 40, 60 and 80 on
// frames 101 to 104, and ends at 80 on frame 105.
Action Stroke::touchAt(std::uint64_t at) const {
  Action a;
  a.frame = at;
  a.order = order;
  a.phase = at == frame ? TouchPhase::began : at == lastFrame() ? TouchPhase::ended : TouchPhase::moved;
  // The touch up comes one frame after the last move, so t is held at 1; the division would give
  // 5/4 there and overshoot the end.
  const double t = at >= lastFrame() ? 1 : static_cast<double>(at - frame) / static_cast<double>(moves);
  if (circle) {
    std::tie(a.x, a.y) = onTheCircle(x2 * (at == frame ? 0 : t));
  } else {
    a.x = at == frame ? x1 : x1 + (x2 - x1) * t;
    a.y = at == frame ? y1 : y1 + (y2 - y1) * t;
  }
  return a;
}

void actionsAt(const Script& script, std::uint64_t frame, std::vector<Action>& due) {
  due.clear();
  // Needs the actions sorted by frame, as parseScript leaves them.
  const auto first = std::lower_bound(script.actions.begin(), script.actions.end(), frame,
                                      [](const Action& a, std::uint64_t f) { return a.frame < f; });
  for (auto a = first; a != script.actions.end() && a->frame == frame; ++a) due.push_back(*a);
  const std::size_t single = due.size();
  for (const Stroke& stroke : script.strokes)
    if (stroke.frame <= frame && frame <= stroke.lastFrame()) due.push_back(stroke.touchAt(frame));
  if (due.size() > single)
    std::stable_sort(due.begin(), due.end(), [](const Action& a, const Action& b) { return a.order < b.order; });
}

// Stops at the first bad line and returns the error with no actions or strokes. Blank and comment
// lines are skipped but still counted, so the reported number matches the text. A stream that
// cannot be read gives an empty script without an error.
Script parseScript(std::istream& in) {
  Script script;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Cuts at the first '#' even inside a word, so a file name cannot contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    if (parts.empty()) continue;
    std::int64_t frame = 0;
    std::string error;
    // Negative frames must be refused here, because the cast to unsigned below would turn them
    // into huge ones.
    if (!whole(parts[0], frame) || frame < 0) {
      error = "a line starts with its frame number";
    } else if (parts.size() < 2) {
      error = "a command follows the frame number";
    } else {
      error = LineReader(parts, script, static_cast<std::size_t>(number)).read(static_cast<std::uint64_t>(frame));
    }
    if (!error.empty()) {
      script.error = "line " + std::to_string(number) + ": " + error;
      script.actions.clear();
      script.strokes.clear();
      return script;
    }
  }
  // Lines may come in any frame order. The sort has to be stable, as actionsAt takes same-frame
  // actions to be in script order already.
  std::stable_sort(script.actions.begin(), script.actions.end(),
                   [](const Action& a, const Action& b) { return a.frame < b.frame; });
  return script;
}

}  // namespace harness
