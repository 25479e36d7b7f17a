// snapshot_filters: image filters a snapshot can carry, on RGBA pixels (4 bytes a pixel).
// Blur: two separable box passes of the given radius, which together approach a Gaussian.
// Sobel edges: each channel becomes the magnitude of its Sobel gradient, so flat areas turn
// transparent black and outlines stay.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

enum class SnapshotFilter { none, blur, sobel };

// Off-screen targets hold colours multiplied by their alpha; textures are drawn straight.
void unpremultiplyPixels(std::uint8_t* pixels, int width, int height, int pitch);
void blurPixels(std::uint8_t* pixels, int width, int height, int pitch, int radius, std::vector<std::uint8_t>& scratch);
void sobelPixels(std::uint8_t* pixels, int width, int height, int pitch, std::vector<std::uint8_t>& scratch);

}  // namespace platform
