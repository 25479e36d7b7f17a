/*
 * Tests triangle lists against the limits of SDL's software rasteriser and rewrites the triangles
 * that exceed them. A fitting triangle is passed on; another is clipped to the drawing area, and
 * the resulting polygon is fanned into triangles that split() halves as needed. Corners are held
 * as floats throughout, so position, texture coordinates and colour are interpolated alike. Each
 * triangle written gets three vertices of its own, so none are shared in the output.
 */
#include "platform/render/software_triangles.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {
namespace {

// Half of 2^31, for the rounding of texel coordinates and the pixel-centre offsets.
constexpr double kSafeProduct = 1073741824.0;
constexpr int kMostPieces = 256;  // per input triangle; far more than any fitted one needs

// Colours are floats here so that repeated halving does not round them at each step; vertexOf()
// turns them back into bytes.
struct Corner {
  float x, y, u, v, r, g, b, a;
};

Corner cornerOf(const SDL_Vertex& v) {
  return {v.position.x,     v.position.y,     v.tex_coord.x,    v.tex_coord.y,
          float(v.color.r), float(v.color.g), float(v.color.b), float(v.color.a)};
}

Uint8 channel(float value) { return static_cast<Uint8>(std::clamp(std::lround(value), 0L, 255L)); }

SDL_Vertex vertexOf(const Corner& c) {
  return {{c.x, c.y}, {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}, {c.u, c.v}};
}

Corner between(const Corner& p, const Corner& q, float t) {
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  return {mix(p.x, q.x), mix(p.y, q.y), mix(p.u, q.u), mix(p.v, q.v),
          mix(p.r, q.r), mix(p.g, q.g), mix(p.b, q.b), mix(p.a, q.a)};
}

// The cross product of two edges, without its sign, so the winding does not matter. Corners (0,0),
// (10,0) and (0,10) give 100.
double doubledArea(const Corner& a, const Corner& b, const Corner& c) {
  return std::abs(double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x));
}

// The rasteriser's product for this triangle: its doubled area in half pixels times its
// largest texel coordinate (plus one, for the rounding).
double rasterProduct(const Corner& a, const Corner& b, const Corner& c, const SoftwareLimits& limits) {
  double texel = 1;
  for (const Corner* p : {&a, &b, &c})
    texel = std::max(
        {texel, std::abs(double(p->u)) * limits.textureWidth + 1, std::abs(double(p->v)) * limits.textureHeight + 1});
  // Half pixels double both axes, hence the 4. A right triangle with 1000-pixel legs and u up to 1
  // on a 2048-texel texture gives 1000000 * 4 * 2049, about 8.2 billion, well over the limit.
  return doubledArea(a, b, c) * 4 * texel;
}

// The far edges count as inside, matching clipSide(), which keeps corners that lie exactly on the
// bound.
bool inside(const Corner& p, const SoftwareLimits& limits) {
  return p.x >= 0 && p.y >= 0 && p.x <= limits.areaWidth && p.y <= limits.areaHeight;
}

bool fits(const Corner& a, const Corner& b, const Corner& c, const SoftwareLimits& limits) {
  return inside(a, limits) && inside(b, limits) && inside(c, limits) && rasterProduct(a, b, c, limits) < kSafeProduct;
}

// Sutherland-Hodgman against the four sides of the drawing area; at most 7 corners remain.
using Polygon = std::array<Corner, 9>;

int clipSide(const Polygon& in, int count, Polygon& out, int axis, float bound, bool keepBelow) {
  auto value = [axis](const Corner& c) { return axis == 0 ? c.x : c.y; };
  auto kept = [&](const Corner& c) { return keepBelow ? value(c) <= bound : value(c) >= bound; };
  int made = 0;
  for (int i = 0; i < count; ++i) {
    const Corner& p = in[i];
    const Corner& q = in[(i + 1) % count];
    if (kept(p)) out[made++] = p;
    // The two ends lie on different sides of the bound, so their values differ and the divisor is
    // not zero. With bound 0, an edge from -2 to 6 is cut at t = 0.25.
    if (kept(p) != kept(q)) out[made++] = between(p, q, (bound - value(p)) / (value(q) - value(p)));
  }
  return made;
}

// The four passes swap the two buffers, so the last one ends in scratch and is copied out. A
// triangle wholly outside leaves a count of 0.
int clipToArea(const Corner& a, const Corner& b, const Corner& c, const SoftwareLimits& limits, Polygon& result) {
  Polygon scratch{a, b, c};
  int count = 3;
  count = clipSide(scratch, count, result, 0, 0, false);
  count = clipSide(result, count, scratch, 0, float(limits.areaWidth), true);
  count = clipSide(scratch, count, result, 1, 0, false);
  count = clipSide(result, count, scratch, 1, float(limits.areaHeight), true);
  result = scratch;
  return count;
}

void emit(const Corner& a, const Corner& b, const Corner& c, std::vector<SDL_Vertex>& vertices,
          std::vector<int>& indices) {
  const int base = static_cast<int>(vertices.size());
  for (const Corner* p : {&a, &b, &c}) vertices.push_back(vertexOf(*p));
  for (int i = 0; i < 3; ++i) indices.push_back(base + i);
}

// Halves a clipped triangle along its longest edge until the product fits.
void split(const Corner& a, const Corner& b, const Corner& c, const SoftwareLimits& limits,
           std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
  std::array<std::array<Corner, 3>, kMostPieces> pending;
  int count = 0;
  pending[count++] = {a, b, c};
  int made = 0;
  while (count > 0) {
    const auto [p, q, r] = pending[--count];
    // A split takes one piece off the stack and puts two back, so the second test keeps the array
    // from overflowing and the third bounds the output; at either bound the piece is emitted as it
    // is. Each halving halves the area and cannot raise the largest texel coordinate, so the 8.2
    // billion example fits after at most three rounds, in no more than 8 pieces.
    if (rasterProduct(p, q, r, limits) < kSafeProduct || count + 2 > kMostPieces || made + count >= kMostPieces) {
      emit(p, q, r, vertices, indices);
      ++made;
      continue;
    }
    const double pq = std::hypot(q.x - p.x, q.y - p.y), qr = std::hypot(r.x - q.x, r.y - q.y),
                 rp = std::hypot(p.x - r.x, p.y - r.y);
    // Cutting the longest edge keeps the pieces from becoming ever thinner slivers. Both halves
    // keep the winding of the original.
    if (pq >= qr && pq >= rp) {
      const Corner m = between(p, q, 0.5f);
      pending[count++] = {p, m, r};
      pending[count++] = {m, q, r};
    } else if (qr >= rp) {
      const Corner m = between(q, r, 0.5f);
      pending[count++] = {p, q, m};
      pending[count++] = {p, m, r};
    } else {
      const Corner m = between(r, p, 0.5f);
      pending[count++] = {p, q, m};
      pending[count++] = {m, q, r};
    }
  }
}

}  // namespace

bool trianglesFitSoftware(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                          const SoftwareLimits& limits) {
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Corner a = cornerOf(vertices[indices[i]]), b = cornerOf(vertices[indices[i + 1]]),
                 c = cornerOf(vertices[indices[i + 2]]);
    if (!fits(a, b, c, limits)) return false;
  }
  return true;
}

void fitTrianglesForSoftware(const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices,
                             const SoftwareLimits& limits, std::vector<SDL_Vertex>& outVertices,
                             std::vector<int>& outIndices) {
  outVertices.clear();
  outIndices.clear();
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Corner a = cornerOf(vertices[indices[i]]), b = cornerOf(vertices[indices[i + 1]]),
                 c = cornerOf(vertices[indices[i + 2]]);
    if (!std::isfinite(doubledArea(a, b, c))) continue;  // nothing a picture could show
    if (fits(a, b, c, limits)) {
      emit(a, b, c, outVertices, outIndices);
      continue;
    }
    Polygon clipped;
    const int count = clipToArea(a, b, c, limits, clipped);
    // Clipping a triangle leaves a convex polygon, so a fan from its first corner covers it; five
    // corners give three triangles, and fewer than three give none.
    for (int k = 1; k + 1 < count; ++k) split(clipped[0], clipped[k], clipped[k + 1], limits, outVertices, outIndices);
  }
}

}  // namespace platform
