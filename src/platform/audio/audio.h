// audio: numbered channels that play sounds and music, on SDL2_mixer or silently.
//
// Channels are numbered from 1. A sound (a short effect or a whole music track, both decoded
// into memory) plays on a channel with a loop count (0 once, n repeats, -1 forever) and an
// optional fade-in; any number of channels play at once, so two music tracks can overlap
// while one fades out and the other in. Channels can be paused, resumed, stopped, faded to a
// volume or faded out (stopped when silent), and asked whether they play or are paused.
// Reserved channels (1 … n) are only used when asked for by number.
//
// The channel state is ours, not the device's: it advances only through `advance(ms)` on the
// platform clock, and a sound ends when its measured length has passed. So the game sees the
// same channel state with a device and without one (`AudioOutput` is then silent), and a
// scripted run replays identically. Functions that take a channel take 0 to mean all.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/handle.h"
#include "platform/runtime/signal.h"

namespace platform {

class AudioOutput;

struct Sound;
using SoundHandle = Handle<Sound>;

struct PlayOptions {
  int channel = 0;      // 0: the lowest free channel that is not reserved
  int loops = 0;        // repeats after the first play; -1 forever
  double fadeInMs = 0;  // rises from silence to the channel's volume
};

class Audio {
 public:
  static constexpr int kChannelCount = 32;

  // Opens the audio device through SDL2_mixer, in the background (the first call that needs
  // the device waits for it); without one, a silent output.
  static std::unique_ptr<Audio> open();

  explicit Audio(std::unique_ptr<AudioOutput> output);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  bool hasDevice() const;

  // Loads a whole sound or music file (MP3 or WAV); a null handle and a console line when it
  // is missing or no sound. One the device cannot decode loads silent, with a console line.
  SoundHandle loadSound(const std::string& path);
  // Stops every channel playing the sound and frees it; the handle goes stale.
  void dispose(SoundHandle sound);
  // Length of one play in milliseconds, 0 for a stale handle.
  double lengthMs(SoundHandle sound) const;

  // Channels 1 … count are left out of automatic channel choice (count 0 frees them all).
  void reserveChannels(int count);
  int reservedChannels() const { return reserved_; }

  // Returns the channel it plays on, or 0 (with a console line) when it cannot play.
  int play(SoundHandle sound, PlayOptions options = {});
  void stop(int channel = 0);
  void pause(int channel = 0);
  void resume(int channel = 0);
  // Fades to silence over ms, then stops; the channel's volume is restored for its next play.
  void fadeOut(int channel, double ms);
  // Fades the channel's volume to `volume` (0 … 1) over ms; it keeps playing.
  void fade(int channel, double ms, double volume);
  void setVolume(int channel, double volume);
  double volume(int channel) const;  // the channel's current level, fades included

  bool isPlaying(int channel) const;  // a sound is on the channel and not paused
  bool isPaused(int channel) const;
  bool isFree(int channel) const { return !isPlaying(channel) && !isPaused(channel); }
  // The file a sound was loaded from, "" for a stale handle; and that of the sound on a
  // channel, "" when the channel is free.
  std::string fileOf(SoundHandle sound) const;
  std::string fileOn(int channel) const;

  // Moves every unpaused channel on by ms of the platform clock: sounds end, fades progress.
  void advance(double ms);

 private:
  struct Ramp {
    double from = 0, to = 0, durationMs = 0, elapsedMs = 0;
    bool stopsChannel = false;
    bool active() const { return durationMs > 0; }
  };
  struct Channel {
    SoundHandle sound;  // null when free
    bool paused = false;
    int loops = 0;
    double positionMs = 0;  // into the whole play, repeats included
    double volume = 1;      // the level set by setVolume or reached by fade
    double level = 1;       // what is heard now
    Ramp ramp;
  };

  bool validChannel(int channel) const;
  template <class F>
  void forChannels(int channel, F&& f);
  int freeChannel() const;
  void stopChannel(int index);
  void setLevel(int index, double level);

  std::unique_ptr<AudioOutput> output_;
  SlotRegistry<Sound> registry_;
  std::vector<std::unique_ptr<Sound>> sounds_;
  std::vector<Channel> channels_;  // index 0 is channel 1
  int reserved_ = 0;
};

class Runtime;

// Keeps the channels moving with the platform clock: one frame's time on every enterFrame.
ListenerId followFrames(Audio& audio, Runtime& runtime);

}  // namespace platform
