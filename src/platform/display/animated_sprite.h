// animated_sprite: an image that shows "frame n of the current sequence".
// A sequence is a named list of sheet frames, each with its own duration, played once, a
// number of times or for ever. Frames change only through setFrame or through advance(),
// which advanceAnimatedSprites() calls once per frame for every playing sprite, so playback
// runs on the platform clock. Code that drives frames itself (document animations) simply
// never calls play().
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/image.h"

namespace platform {

struct SpriteSequence {
  std::string name;
  std::vector<int> frames;      // sheet frames in playing order (1-based)
  std::vector<double> frameMs;  // duration of each frame; missing entries repeat the last one
  int loopCount = 0;            // runs before it stops; 0 plays for ever
};

class AnimatedSprite : public Image {
 public:
  // Starts on frame 1 of the first sequence, paused. A sheet without sequences gets one
  // sequence "default" over all its frames at 1/60 s each.
  AnimatedSprite(std::shared_ptr<ImageSheet> sheet, std::vector<SpriteSequence> sequences, double width = 0,
                 double height = 0);
  ~AnimatedSprite() override;

  // Switches to a named sequence on its frame 1; an unknown name prints a console line and
  // keeps the current one. The playing state is kept.
  bool setSequence(std::string_view name);
  const std::string& sequence() const { return current().name; }
  const std::vector<SpriteSequence>& sequences() const { return sequences_; }

  int frame() const { return frame_; }
  int numFrames() const { return static_cast<int>(current().frames.size()); }
  // Shows frame n (1-based, clamped) of the current sequence.
  void setFrame(int n);

  void play();
  void pause();
  bool isPlaying() const { return playing_; }

  // Moves playback on by `ms` milliseconds.
  void advance(double ms);

 private:
  const SpriteSequence& current() const { return sequences_[sequence_]; }
  double frameDuration(int n) const;
  void show(int n);

  std::vector<SpriteSequence> sequences_;
  std::size_t sequence_ = 0;
  int frame_ = 1;
  int runs_ = 0;
  double elapsedMs_ = 0;
  bool playing_ = false;
};

// Advances every playing sprite; the frame loop calls it once per frame.
void advanceAnimatedSprites(double ms);

}  // namespace platform
