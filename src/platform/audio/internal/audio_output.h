// audio_output: where the channel state machine sends what should be heard.
// This base class hears nothing: it is the silent backend used when there is no audio device
// (and in tests). openMixerOutput() plays through SDL2_mixer. Channels are numbered from 1.
#pragma once
#include <cstdint>
#include <memory>
#include <span>

namespace platform {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual bool isAudible() const { return false; }
  // Decodes a sound file's bytes and keeps the samples; returns their id, -1 when undecodable.
  // Sample -1 may still be played (it is silent) and unloaded (nothing happens).
  virtual int load(std::span<const std::uint8_t> fileBytes) { return 0; }
  virtual void unload(int sample) {}
  virtual void play(int channel, int sample, int loops) {}
  virtual void stop(int channel) {}
  virtual void pause(int channel) {}
  virtual void resume(int channel) {}
  virtual void setLevel(int channel, double level) {}  // 0 … 1
};

// Opens the default audio device with `channelCount` mixing channels; null when none opens.
std::unique_ptr<AudioOutput> openMixerOutput(int channelCount);
// The same, opened on another thread so that the caller never waits for the device until it
// first uses it; without a device it is silent.
std::unique_ptr<AudioOutput> openOutputInBackground(int channelCount);

}  // namespace platform
