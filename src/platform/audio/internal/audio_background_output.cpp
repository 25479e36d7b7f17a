// Opening the audio device can take a tenth of a second or more (SDL waits for its device
// hot-plug thread to list the devices), so the device is opened on a thread of its own
// while the window shows its first frames. Every call forwards to the opened output; the
// first one made before the device is ready waits for it, on the game's thread, which is
// also where the silent fallback is announced. The thread is SDL's own, so SDL frees what it
// keeps per thread (its error text) when the thread ends.
#include <SDL.h>

#include "platform/audio/internal/audio_output.h"
#include "platform/runtime/console.h"

namespace platform {
namespace {

class BackgroundOutput final : public AudioOutput {
 public:
  explicit BackgroundOutput(int channelCount) : channelCount_(channelCount) {
    opening_ = SDL_CreateThread(&BackgroundOutput::open, "audio open", this);
    if (!opening_) opened_ = openMixerOutput(channelCount_);
  }
  ~BackgroundOutput() override { finishOpening(); }

  bool isAudible() const override { return device().isAudible(); }
  int load(std::span<const std::uint8_t> fileBytes) override { return device().load(fileBytes); }
  void unload(int sample) override { device().unload(sample); }
  void play(int channel, int sample, int loops) override { device().play(channel, sample, loops); }
  void stop(int channel) override { device().stop(channel); }
  void pause(int channel) override { device().pause(channel); }
  void resume(int channel) override { device().resume(channel); }
  void setLevel(int channel, double level) override { device().setLevel(channel, level); }

 private:
  static int open(void* self) {
    auto* output = static_cast<BackgroundOutput*>(self);
    output->opened_ = openMixerOutput(output->channelCount_);
    return 0;
  }

  void finishOpening() const {
    if (!opening_) return;
    SDL_WaitThread(opening_, nullptr);
    opening_ = nullptr;
  }

  AudioOutput& device() const {
    if (!output_) {
      finishOpening();
      output_ = std::move(opened_);
      if (!output_) {
        console("No audio device: sound is silent");
        output_ = std::make_unique<AudioOutput>();
      }
    }
    return *output_;
  }

  int channelCount_;
  mutable SDL_Thread* opening_ = nullptr;
  mutable std::unique_ptr<AudioOutput> opened_;  // written by the opening thread until it ends
  mutable std::unique_ptr<AudioOutput> output_;
};

}  // namespace

std::unique_ptr<AudioOutput> openOutputInBackground(int channelCount) {
  return std::make_unique<BackgroundOutput>(channelCount);
}

}  // namespace platform
