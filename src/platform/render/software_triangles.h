// software_triangles: triangles made safe for SDL's software rasteriser.
// That rasteriser works in 32-bit integers at half-pixel precision: a textured triangle's
// doubled area (in half pixels, so four times the pixel figure) is multiplied by a texel
// coordinate, and vertex coordinates are shifted left by one. A triangle whose area times its
// largest texel coordinate passes 2^31 (a 2048-texel sheet drawn big at two pixels a point)
// reads outside its texture and crashes, and so do coordinates far off the target. So each
// triangle is clipped to the drawing area (its attributes interpolated, which is exact for
// the affine mapping of a triangle) and split along its longest edge until the product stays
// well inside 32 bits. Triangles that already fit pass unchanged.
#pragma once
#include <SDL.h>

#include <vector>

namespace platform {

struct SoftwareLimits {
  int areaWidth = 0, areaHeight = 0;        // the viewport, in target pixels
  int textureWidth = 0, textureHeight = 0;  // 0 for untextured triangles
};

// True when every triangle already fits (nothing to rewrite).
bool trianglesFitSoftware(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                          const SoftwareLimits& limits);
// Writes the fitted triangles into `outVertices` and `outIndices` (cleared first).
void fitTrianglesForSoftware(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                             const SoftwareLimits& limits, std::vector<SDL_Vertex>& outVertices,
                             std::vector<int>& outIndices);

}  // namespace platform
