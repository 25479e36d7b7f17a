// The audible backend: every sound is decoded into a Mix_Chunk and played on the mixer
// channel below our channel number (SDL2_mixer counts from 0). Music goes through chunks too,
// because the mixer's single music stream could not overlap two tracks.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <mutex>
#include <vector>

#include "platform/audio/internal/audio_output.h"

namespace platform {
namespace {

// The device is opened on a thread of its own (audio_background_output.cpp); opening and
// closing are kept one at a time, for hosts that come and go quickly (tests).
std::mutex& deviceMutex() {
  static std::mutex mutex;
  return mutex;
}

class MixerOutput final : public AudioOutput {
 public:
  ~MixerOutput() override {
    const std::lock_guard lock(deviceMutex());
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool isAudible() const override { return true; }

  int load(std::span<const std::uint8_t> fileBytes) override {
    SDL_RWops* rw = SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) return -1;
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
      if (!chunks_[i]) {
        chunks_[i] = chunk;
        return static_cast<int>(i);
      }
    }
    chunks_.push_back(chunk);
    return static_cast<int>(chunks_.size() - 1);
  }

  void unload(int sample) override {
    if (sample < 0) return;
    Mix_Chunk*& chunk = chunks_[sample];
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (Mix_GetChunk(ch) == chunk) Mix_HaltChannel(ch);
    Mix_FreeChunk(chunk);
    chunk = nullptr;
  }

  void play(int channel, int sample, int loops) override {
    if (sample < 0) {
      Mix_HaltChannel(channel - 1);
      return;
    }
    Mix_PlayChannel(channel - 1, chunks_[sample], loops);
  }
  void stop(int channel) override { Mix_HaltChannel(channel - 1); }
  void pause(int channel) override { Mix_Pause(channel - 1); }
  void resume(int channel) override { Mix_Resume(channel - 1); }
  void setLevel(int channel, double level) override {
    Mix_Volume(channel - 1, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
  }

 private:
  std::vector<Mix_Chunk*> chunks_;
};

}  // namespace

std::unique_ptr<AudioOutput> openMixerOutput(int channelCount) {
  const std::lock_guard lock(deviceMutex());
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(channelCount);
  return std::make_unique<MixerOutput>();
}

}  // namespace platform
