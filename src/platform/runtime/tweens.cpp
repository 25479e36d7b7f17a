/*
 * Turns clock time into property values. to(), from() and tween() convert their options into one
 * kind of record and hand it to add(), which stamps it with the creation time. update() lets
 * advance() work out each position from the total elapsed time rather than from steps, so a late
 * frame causes no drift. Start values are read in begin(), once the delay has run out and just
 * before the first write.
 */
#include "platform/runtime/tweens.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

double sanitized(double ms) { return ms > 0 ? ms : 0; }  // negative and NaN mean none

}  // namespace

Tweens::~Tweens() = default;

TweenId Tweens::to(TweenTargetRef target, const TweenValues& to, TransitionOptions options) {
  auto tween = std::make_unique<Tween>();
  tween->target = std::move(target);
  tween->durationMs = sanitized(options.time);
  tween->delayMs = sanitized(options.delay);
  tween->ease = options.transition ? options.transition : easing::linear;
  // Negative counts become 0, which advance() treats as endless.
  tween->plays = std::max(options.iterations, 0);
  tween->onStart = std::move(options.onStart);
  tween->onComplete = std::move(options.onComplete);
  return add(std::move(tween), to);
}

TweenId Tweens::from(TweenTargetRef target, const TweenValues& from, TransitionOptions options) {
  const TweenId id = to(std::move(target), from, std::move(options));
  // to() has stored the given values as both start and end. Setting the flag now is early enough,
  // since begin() reads it in a later update().
  tweens_.last().fromGiven = true;
  return id;
}

TweenId Tweens::tween(TweenTargetRef target, double durationSeconds, const TweenValues& to, TweenOptions options) {
  auto tween = std::make_unique<Tween>();
  tween->target = std::move(target);
  tween->durationMs = sanitized(durationSeconds * 1000);
  tween->delayMs = sanitized(options.delay * 1000);
  tween->ease = options.ease ? options.ease : easing::linear;
  tween->plays = std::max(options.repeatCount, 0);
  tween->reflect = options.reflect;
  tween->onComplete = std::move(options.onComplete);
  const TweenId id = add(std::move(tween), to);
  if (options.paused) pause(id);
  return id;
}

TweenId Tweens::add(std::unique_ptr<Tween> tween, const TweenValues& values) {
  const std::pair<TweenProperty, const std::optional<double>&> given[] = {{TweenProperty::x, values.x},
                                                                          {TweenProperty::y, values.y},
                                                                          {TweenProperty::rotation, values.rotation},
                                                                          {TweenProperty::alpha, values.alpha},
                                                                          {TweenProperty::xScale, values.xScale},
                                                                          {TweenProperty::yScale, values.yScale},
                                                                          {TweenProperty::value, values.value}};
  // Tracks fill from the front without gaps, so begin() and advance() can stop at trackCount. Both
  // ends hold the given value until begin() replaces one of them.
  for (const auto& [property, value] : given)
    if (value) tween->tracks[tween->trackCount++] = {property, *value, *value};
  tween->createdMs = clock_.timeMs();
  return tweens_.add(std::move(tween));
}

void Tweens::update() {
  const double now = clock_.timeMs();
  tweens_.beginRun();
  // Tweens made by completion calls during this update first move on the next frame.
  const std::size_t count = tweens_.count();
  for (std::size_t i = 0; i < count; ++i) {
    Tween& tween = tweens_[i];
    if (!tween.finished && !tween.paused) advance(tween, now);
  }
  tweens_.endRun();
}

void Tweens::begin(Tween& tween) {
  tween.started = true;
  for (int i = 0; i < tween.trackCount; ++i) {
    Track& track = tween.tracks[i];
    const double current = tween.target->get(track.property);
    if (tween.fromGiven)
      track.end = current;  // `from`: the given value is the start, where it is now the end
    else
      track.start = current;
  }
  // Runs after the tracks are read, so a property that onStart changes does not alter the start
  // values.
  if (tween.onStart) tween.onStart();
}

void Tweens::advance(Tween& tween, double now) {
  if (!tween.target || !tween.target->isAlive()) {
    tween.finished = true;
    return;
  }
  // A moment reached within the clock's rounding counts as reached; the values use the time itself.
  const double slack = FrameClock::kTimeSlackMs;
  // A tween made at 1000 with a delay of 300 and 200 spent paused has played 500 ms at a frame
  // time of 2000.
  const double rawElapsed = now - tween.createdMs - tween.pausedTotalMs - tween.delayMs;
  if (rawElapsed < -slack) return;
  const double elapsed = std::max(rawElapsed, 0.0);
  if (!tween.started) begin(tween);
  if (tween.finished || !tween.target->isAlive()) return;  // onStart may have ended it

  // Which play is running and how far into it: plays alternate direction when reflecting.
  double progress = 1;
  bool done = true;
  if (tween.durationMs > 0) {
    // Plays count from 0: with 500 ms plays, 1250 ms gives play 2, half way through the third.
    const double play = std::floor((elapsed + slack) / tween.durationMs);
    done = tween.plays > 0 && play >= tween.plays;
    // At the end, play has already reached the count, so the last real play is plays - 1. With two
    // reflecting plays that is 1, an odd one, and the tween rests at its start values.
    const double lastPlay = done ? tween.plays - 1 : play;
    const bool backwards = tween.reflect && std::fmod(lastPlay, 2) == 1;
    if (done) {
      progress = backwards ? 0 : 1;  // the exact end, whatever the curve
    } else {
      // The slack can raise play just before the boundary, which would make this fraction
      // negative, so it is held at 0.
      const double within = std::max(elapsed / tween.durationMs - play, 0.0);
      progress = tween.ease(backwards ? 1 - within : within);
    }
  }
  for (int i = 0; i < tween.trackCount; ++i) {
    const Track& track = tween.tracks[i];
    tween.target->set(track.property, track.start + (track.end - track.start) * progress);
  }
  if (!done) return;
  tween.finished = true;
  if (tween.onComplete) tween.onComplete();
}

}  // namespace platform
