/*
 * Plays sprite frames against elapsed time: play() puts a sprite on one shared list, and
 * advanceAnimatedSprites() walks it and hands over the milliseconds. advance() spends them on
 * frame durations, and show() turns a frame number of the current sequence into a sheet frame. The
 * list holds bare pointers, so a sprite must leave it through pause() before it dies, which the
 * destructor sees to.
 */
#include "platform/display/animated_sprite.h"

#include <algorithm>

#include "platform/runtime/console.h"

namespace platform {
namespace {

// Playing sprites; while they advance, a sprite that stops leaves a null entry behind,
// swept out after the walk.
struct PlayingList {
  std::vector<AnimatedSprite*> sprites;
  bool walking = false;
};

PlayingList& playing() {
  static PlayingList list;
  return list;
}

// The count is at least 1, so the default sequence has a frame even without a sheet.
std::vector<SpriteSequence> withDefault(std::vector<SpriteSequence> sequences, const ImageSheet* sheet) {
  if (!sequences.empty()) return sequences;
  SpriteSequence all{"default", {}, {1000.0 / 60.0}, 0};
  const int count = sheet ? std::max(1, sheet->frameCount()) : 1;
  for (int i = 1; i <= count; ++i) all.frames.push_back(i);
  sequences.push_back(std::move(all));
  return sequences;
}

}  // namespace

AnimatedSprite::AnimatedSprite(std::shared_ptr<ImageSheet> sheet, std::vector<SpriteSequence> sequences, double width,
                               double height)
    : Image(Kind::sprite, sheet, 1, width, height), sequences_(withDefault(std::move(sequences), sheet.get())) {
  // show() indexes the frame list and setFrame() clamps to its size, so neither works with an
  // empty one.
  for (SpriteSequence& s : sequences_)
    if (s.frames.empty()) s.frames.push_back(1);
  show(1);
  // Sized by the frame it starts on: the sheet's first frame may be a picture of another size.
  if (sheet) {
    const SheetFrame& first = sheet->frame(current().frames.front());
    setSize(width > 0 ? width : first.shownWidth(), height > 0 ? height : first.shownHeight());
  }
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

double AnimatedSprite::frameDuration(int n) const {
  const auto& ms = current().frameMs;
  if (ms.empty()) return 1000.0 / 60.0;
  // With durations {100, 50}, frame 4 takes index min(3, 1) and lasts 50 ms.
  return ms[std::min(static_cast<std::size_t>(n - 1), ms.size() - 1)];
}

void AnimatedSprite::play() {
  if (playing_) return;
  playing_ = true;
  playing().sprites.push_back(this);
}

void AnimatedSprite::pause() {
  if (!playing_) return;
  playing_ = false;
  PlayingList& list = playing();
  auto it = std::find(list.sprites.begin(), list.sprites.end(), this);
  // Erasing during the walk would shift later sprites down and make it skip one.
  if (list.walking) {
    *it = nullptr;
  } else {
    list.sprites.erase(it);
  }
}

void AnimatedSprite::advance(double ms) {
  if (!playing_) return;
  double elapsed = elapsedMs_ + ms;
  int n = frame_;
  // With 100 ms frames, 30 ms spent on frame 1 and 180 ms more, the 210 ms lead to frame 3 with 10
  // ms left. A duration of 0 ends the loop, since it would use up no time.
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
  // show() clears elapsedMs_, so the remainder has to be stored after it.
  if (n != frame_) show(n);
  elapsedMs_ = elapsed;
}

void advanceAnimatedSprites(double ms) {
  PlayingList& list = playing();
  // A nested call would sweep out null entries under the outer walk's index.
  if (list.walking) return;
  list.walking = true;
  const std::size_t count = list.sprites.size();  // sprites started now wait for the next frame
  for (std::size_t i = 0; i < count; ++i)
    if (AnimatedSprite* sprite = list.sprites[i]) sprite->advance(ms);
  list.walking = false;
  std::erase(list.sprites, nullptr);
}

}  // namespace platform
