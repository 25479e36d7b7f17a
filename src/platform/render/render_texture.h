// render_texture: a GPU texture that remembers which renderer made it.
// SDL frees a renderer's textures with the renderer, so a texture is only used or destroyed
// while its renderer lives; after that it is simply made again on the next renderer.
#pragma once
#include <cstdint>

struct SDL_Texture;

namespace platform {

using RendererSerial = std::uint64_t;

RendererSerial registerRenderer();
void unregisterRenderer(RendererSerial serial);
bool isRendererAlive(RendererSerial serial);

class RendererTexture {
 public:
  RendererTexture() = default;
  ~RendererTexture() { reset(); }
  RendererTexture(const RendererTexture&) = delete;
  RendererTexture& operator=(const RendererTexture&) = delete;

  // The texture when it belongs to `serial`'s renderer, else nullptr.
  SDL_Texture* get(RendererSerial serial) const { return serial == serial_ ? texture_ : nullptr; }
  void set(SDL_Texture* texture, RendererSerial serial) {
    reset();
    texture_ = texture;
    serial_ = serial;
  }
  void reset();

 private:
  SDL_Texture* texture_ = nullptr;
  RendererSerial serial_ = 0;
};

}  // namespace platform
