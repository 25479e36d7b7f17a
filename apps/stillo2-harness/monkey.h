// monkey: random play for soak runs (stillo2-harness --monkey MINUTES [--seed N]).
// Frame by frame it makes what a restless player would: taps anywhere, drags, turns of the
// cell by a finger circling its centre, the keys the game knows (but back, which would end the
// game on the main menu), suspends with a resume some
// frames later, and now and then the hand-off into a prison, so that the run goes through the
// menus and into levels. One finger at a time; the same seed gives the same run.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "harness_script.h"
#include "platform/runtime/random.h"

namespace harness {

class Monkey {
 public:
  explicit Monkey(std::uint64_t seed) : random_(seed) {}

  // What the monkey does at `frame` (frames come one by one, from 0), into `due`.
  void actionsAt(std::uint64_t frame, std::vector<Action>& due);

 private:
  void begin(std::uint64_t frame, std::vector<Action>& due);
  double uniform(double low, double high) { return low + (high - low) * random_.real(); }
  int whole(int low, int high) { return random_.integer(low, high); }

  platform::Random random_;
  std::optional<Stroke> stroke_;  // the finger that is down
  std::uint64_t resumeAt_ = 0;    // a suspended game comes back at this frame
  std::uint64_t keyUpAt_ = 0;
  std::string keyDown_;
};

}  // namespace harness
