/*
 * Plays frame sequences from an image sheet by elapsed time. play() and pause() enter a sprite in
 * a shared list and take it out, and advanceAnimatedSprites() hands the elapsed time to the
 * sprites in that list. advance() turns that time into frame steps, and show() maps a position in
 * the sequence to a sheet frame.
 */
#include "platform/animated_sprite.h"

#include <algorithm>

#include "platform/console.h"

namespace platform {
namespace {

// Holds plain pointers without ownership. playing_ is true exactly while the sprite is listed, and
// the destructor pauses, so a destroyed sprite leaves no pointer here.
std::vector<AnimatedSprite*>& playingSprites() {
  static std::vector<AnimatedSprite*> sprites;
  return sprites;
}

// Without sequences, one named "default" runs through the whole sheet at 60 frames a second,
// repeating endlessly because its loop count is 0.
std::vector<SpriteSequence> withDefault(std::vector<SpriteSequence> sequences, const ImageSheet* sheet) {
  if (!sequences.empty()) return sequences;
  SpriteSequence all{"default", {}, {1000.0 / 60.0}, 0};
  const int count = sheet ? std::max(1, sheet->frameCount()) : 1;
  for (int i = 1; i <= count; ++i) all.frames.push_back(i);
  sequences.push_back(std::move(all));
  return sequences;
}

}  // namespace

AnimatedSprite::AnimatedSprite(std::shared_ptr<ImageSheet> sheet, std::vector<SpriteSequence> sequences,
                               double width, double height)
    : Image(Kind::sprite, sheet, 1, width, height), sequences_(withDefault(std::move(sequences), sheet.get())) {
  // show() reads frames[n - 1], so each sequence needs at least one entry.
  for (SpriteSequence& s : sequences_)
    if (s.frames.empty()) s.frames.push_back(1);
  show(1);
}

AnimatedSprite::~AnimatedSprite() { pause(); }

bool AnimatedSprite::setSequence(std::string_view name) {
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    if (sequences_[i].name != name) continue;
    sequence_ = i;
    runs_ = 0;
    show(1);
    return true;
  }
  console("Sprite sequence not found: " + std::string(name));
  return false;
}

void AnimatedSprite::setFrame(int n) { show(std::clamp(n, 1, numFrames())); }

void AnimatedSprite::show(int n) {
  frame_ = n;
  elapsedMs_ = 0;
  setSheetFrame(current().frames[static_cast<std::size_t>(n - 1)]);
}

// Frames beyond the end of the list use its last duration, so one entry can time a whole sequence.
double AnimatedSprite::frameDuration(int n) const {
  const auto& ms = current().frameMs;
  if (ms.empty()) return 1000.0 / 60.0;
  return ms[std::min(static_cast<std::size_t>(n - 1), ms.size() - 1)];
}

void AnimatedSprite::play() {
  if (playing_) return;
  playing_ = true;
  playingSprites().push_back(this);
}

void AnimatedSprite::pause() {
  if (!playing_) return;
  playing_ = false;
  auto& list = playingSprites();
  list.erase(std::find(list.begin(), list.end(), this));
}

void AnimatedSprite::advance(double ms) {
  if (!playing_) return;
  double elapsed = elapsedMs_ + ms;
  int n = frame_;
  // One call may cross several frames. With three frames of 100 ms, 40 ms already spent on frame 1
  // and ms = 180, the 220 ms pass frames 1 and 2 and leave 20 on frame 3. A duration of 0 or less
  // ends the loop, which could otherwise spin forever.
  for (double d = frameDuration(n); elapsed >= d && d > 0; d = frameDuration(n)) {
    elapsed -= d;
    if (n < numFrames()) {
      ++n;
      continue;
    }
    const int loops = current().loopCount;
    if (loops > 0 && ++runs_ >= loops) {  // stays on the last frame
      frame_ = n;
      elapsedMs_ = 0;
      pause();
      return;
    }
    n = 1;
  }
  if (n != frame_) show(n);
  // Must follow show(), which resets the elapsed time to 0 and would lose the remainder.
  elapsedMs_ = elapsed;
}

void advanceAnimatedSprites(double ms) {
  // A sprite may stop (and leave the list) while it advances; walk a copy.
  static std::vector<AnimatedSprite*> snapshot;
  snapshot = playingSprites();
  for (AnimatedSprite* sprite : snapshot) {
    auto& list = playingSprites();
    // Looks the pointer up before using it, since a sprite that has left the list may also have
    // been destroyed.
    if (std::find(list.begin(), list.end(), sprite) != list.end()) sprite->advance(ms);
  }
}

}  // namespace platform
