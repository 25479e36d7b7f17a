/*
 * Runs the table of channels and passes each change on to the output. play() fills a channel,
 * stopChannel() is the one place that empties it, and advance() moves positions and fades and
 * calls stopChannel() when either runs out. Sounds are owned by sounds_ and reached through
 * registry handles; a sound's channels are stopped before it goes, so a busy channel's handle
 * resolves. The public calls number channels from 1, as the output does, while the table and the
 * private helpers taking an index count from 0.
 */
#include "platform/audio/audio.h"

#include <algorithm>

#include "platform/audio/audio_file.h"
#include "platform/audio/internal/audio_output.h"
#include "platform/files/file_io.h"
#include "platform/runtime/console.h"
#include "platform/runtime/runtime.h"

namespace platform {

struct Sound {
  std::string path;
  double lengthMs = 0;
  int sample = 0;  // the output's id for the decoded samples
};

namespace {
// Frame times are sums of 1000/60: a sound of exactly n frames must still end on frame n.
constexpr double kTimeSlackMs = 1e-6;
}  // namespace

std::unique_ptr<Audio> Audio::open() { return std::make_unique<Audio>(openOutputInBackground(kChannelCount)); }

Audio::Audio(std::unique_ptr<AudioOutput> output) : output_(std::move(output)), channels_(kChannelCount) {}

bool Audio::hasDevice() const { return output_->isAudible(); }

// Channels stop first, so that no sample is unloaded while a channel still plays it.
Audio::~Audio() {
  stop();
  for (const auto& sound : sounds_) output_->unload(sound->sample);
}

SoundHandle Audio::loadSound(const std::string& path) {
  const std::optional<std::string> file = readFile(path);
  if (!file) {
    console("Sound file not found: " + path);
    return {};
  }
  const std::span<const std::uint8_t> bytes{reinterpret_cast<const std::uint8_t*>(file->data()), file->size()};
  const auto length = soundLengthMs(bytes);
  if (!length) {
    console("Sound file could not be read: " + path);
    return {};
  }
  // A file we can measure but the device cannot decode still takes part in the channel
  // state, silently, so the game goes on exactly as with sound.
  const int sample = output_->load(bytes);
  if (sample < 0) console("Sound file could not be decoded, it plays silently: " + path);
  // The registry keeps the raw address, so the sound lives on the heap, where growth of sounds_
  // cannot move it.
  auto sound = std::make_unique<Sound>(Sound{path, *length, sample});
  const SoundHandle handle = registry_.add(sound.get());
  sounds_.push_back(std::move(sound));
  return handle;
}

// Channels are matched by handle and the sample id is read from the sound, so erasing the owner
// comes last. A stale handle does nothing.
void Audio::dispose(SoundHandle handle) {
  Sound* sound = registry_.resolve(handle);
  if (!sound) return;
  for (int i = 0; i < kChannelCount; ++i)
    if (channels_[i].sound == handle) stopChannel(i);
  output_->unload(sound->sample);
  registry_.remove(handle);
  std::erase_if(sounds_, [sound](const auto& s) { return s.get() == sound; });
}

double Audio::lengthMs(SoundHandle handle) const {
  const Sound* sound = registry_.resolve(handle);
  return sound ? sound->lengthMs : 0;
}

void Audio::reserveChannels(int count) { reserved_ = std::clamp(count, 0, kChannelCount); }

bool Audio::validChannel(int channel) const { return channel >= 1 && channel <= kChannelCount; }

// Calls f with the 0-based index of one channel, or of all of them for channel 0. Other numbers
// out of range are ignored without a message.
template <class F>
void Audio::forChannels(int channel, F&& f) {
  if (channel == 0) {
    for (int i = 0; i < kChannelCount; ++i) f(i);
  } else if (validChannel(channel)) {
    f(channel - 1);
  }
}

// Starts above the reserved channels and returns 0 when none is free. With 2 reserved the search
// begins at channel 3; with all 32 reserved it finds nothing.
int Audio::freeChannel() const {
  for (int channel = reserved_ + 1; channel <= kChannelCount; ++channel)
    if (isFree(channel)) return channel;
  return 0;
}

int Audio::play(SoundHandle handle, PlayOptions options) {
  const Sound* sound = registry_.resolve(handle);
  if (!sound) {
    console("Cannot play a sound that is not loaded");
    return 0;
  }
  const int channel = options.channel == 0 ? freeChannel() : options.channel;
  // freeChannel()'s 0 fails this test too, so one check covers both a full table and a bad number.
  if (!validChannel(channel)) {
    console(options.channel == 0 ? "No free audio channel for " + sound->path
                                 : "No audio channel " + std::to_string(options.channel));
    return 0;
  }
  const int index = channel - 1;
  // Asking for a busy channel by number cuts off what it plays, paused or not.
  if (!channels_[index].sound.isNull()) stopChannel(index);
  Channel& c = channels_[index];
  c.sound = handle;
  c.paused = false;
  c.loops = std::max(options.loops, -1);
  c.positionMs = 0;
  c.ramp = {};
  if (options.fadeInMs > 0) c.ramp = {0, c.volume, options.fadeInMs, 0, false};
  // The level is sent before the sound starts, so a fade-in begins silent and not with a burst at
  // full volume.
  setLevel(index, c.ramp.active() ? 0 : c.volume);
  output_->play(channel, sound->sample, c.loops);
  return channel;
}

void Audio::stop(int channel) {
  forChannels(channel, [this](int i) {
    if (!channels_[i].sound.isNull()) stopChannel(i);
  });
}

// Sets the level back to the channel's own volume, which a fade-out leaves untouched, so the next
// play is not silent. Clearing paused here lets resume() and isPaused() do without a look at the
// sound.
void Audio::stopChannel(int index) {
  Channel& c = channels_[index];
  output_->stop(index + 1);
  c.sound = {};
  c.paused = false;
  c.ramp = {};
  c.level = c.volume;
}

void Audio::pause(int channel) {
  forChannels(channel, [this](int i) {
    if (!channels_[i].sound.isNull() && !channels_[i].paused) {
      channels_[i].paused = true;
      output_->pause(i + 1);
    }
  });
}

void Audio::resume(int channel) {
  forChannels(channel, [this](int i) {
    if (channels_[i].paused) {
      channels_[i].paused = false;
      output_->resume(i + 1);
    }
  });
}

void Audio::fadeOut(int channel, double ms) {
  forChannels(channel, [this, ms](int i) {
    Channel& c = channels_[i];
    if (c.sound.isNull()) return;
    if (ms <= 0) return stopChannel(i);
    // Starts from the level heard now, so a fade-out that interrupts a fade-in does not jump. The
    // volume is not changed.
    c.ramp = {c.level, 0, ms, 0, true};
  });
}

void Audio::fade(int channel, double ms, double volume) {
  volume = std::clamp(volume, 0.0, 1.0);
  if (ms <= 0) return setVolume(channel, volume);
  forChannels(channel, [this, ms, volume](int i) {
    Channel& c = channels_[i];
    // The target becomes the channel's volume at once, not when the fade ends; a sound started on
    // this channel in the meantime already uses it.
    c.volume = volume;
    // A free channel has nothing to fade and takes the new level directly; play() sends it to the
    // output later.
    if (c.sound.isNull()) {
      c.level = volume;
      return;
    }
    c.ramp = {c.level, volume, ms, 0, false};
  });
}

void Audio::setVolume(int channel, double volume) {
  volume = std::clamp(volume, 0.0, 1.0);
  forChannels(channel, [this, volume](int i) {
    channels_[i].volume = volume;
    // Drops any running fade. If that was a fade-out, the channel no longer stops at its end and
    // plays on at the new volume.
    channels_[i].ramp = {};
    setLevel(i, volume);
  });
}

void Audio::setLevel(int index, double level) {
  channels_[index].level = level;
  output_->setLevel(index + 1, level);
}

double Audio::volume(int channel) const { return validChannel(channel) ? channels_[channel - 1].level : 0; }

bool Audio::isPlaying(int channel) const {
  return validChannel(channel) && !channels_[channel - 1].sound.isNull() && !channels_[channel - 1].paused;
}

std::string Audio::fileOf(SoundHandle handle) const {
  const Sound* sound = registry_.resolve(handle);
  return sound ? sound->path : std::string();
}

std::string Audio::fileOn(int channel) const {
  return validChannel(channel) ? fileOf(channels_[channel - 1].sound) : "";
}

bool Audio::isPaused(int channel) const { return validChannel(channel) && channels_[channel - 1].paused; }

void Audio::advance(double ms) {
  // Written as a negation so that NaN is turned away along with 0 and negative times.
  if (!(ms > 0)) return;
  for (int i = 0; i < kChannelCount; ++i) {
    Channel& c = channels_[i];
    // Paused channels keep both position and fade, and carry on from there after resume().
    if (c.sound.isNull() || c.paused) continue;
    c.positionMs += ms;
    if (c.ramp.active()) {
      c.ramp.elapsedMs += ms;
      const bool done = c.ramp.elapsedMs + kTimeSlackMs >= c.ramp.durationMs;
      // A fade from 1 to 0 over 500 ms has t = 0.25 after 125 ms and so a level of 0.75. The last
      // step uses exactly 1, so the level lands on its target.
      const double t = done ? 1 : c.ramp.elapsedMs / c.ramp.durationMs;
      setLevel(i, c.ramp.from + (c.ramp.to - c.ramp.from) * t);
      if (done) {
        // Read before the ramp is cleared, because clearing resets the flag.
        const bool stops = c.ramp.stopsChannel;
        c.ramp = {};
        if (stops) {
          stopChannel(i);
          continue;
        }
      }
    }
    const Sound* sound = registry_.resolve(c.sound);
    // A sound of 1000 ms with 2 repeats ends at 3000 ms. A loop count of -1 never ends here; only
    // a stop, a fade-out or another play on the channel clears it.
    if (c.loops >= 0 && c.positionMs + kTimeSlackMs >= sound->lengthMs * (c.loops + 1)) stopChannel(i);
  }
}

// The listener holds a reference, so the Audio object must outlive it or the listener must be
// removed first.
ListenerId followFrames(Audio& audio, Runtime& runtime) {
  return runtime.enterFrame.add([&audio](const FrameEvent&) {
    audio.advance(FrameClock::kFrameMs);
    return false;
  });
}

}  // namespace platform
