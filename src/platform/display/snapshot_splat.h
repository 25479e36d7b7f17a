// snapshot_splat: a snapshot's contents drawn on the CPU straight into its pixels when they are
// plain images (unrotated, normal blending), as a liquid's particles are: through the renderer
// they cost one call each and then a read-back of the whole surface. Each distinct picture
// frame, pixel size and colour is resampled and tinted once into a premultiplied stamp; the
// stamps are blended at whole pixels, as the software renderer places quads.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/display/display_math.h"

namespace platform {

// A rectangle of pixels, right and bottom exclusive.
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
};

class Group;
class Image;
class Picture;

class ImageSplatter {
 public:
  // Clears the premultiplied RGBA `pixels` to `clear` and draws `group` into them through
  // `place`; false, with the pixels untouched, when the group holds anything else.
  bool draw(const Group& group, const Affine& place, Color clear, std::uint8_t* pixels, int width, int height,
            int pitch);
  // What the last draw() covered, inside the pixels.
  PixelBox drawn() const { return drawn_; }

 private:
  struct Stamp {
    const Picture* picture;
    int frame, width, height;
    std::uint32_t tint;
    std::vector<std::uint8_t> colour, keep;  // premultiplied source; 255 - its alpha, per byte
  };
  struct Placement {
    const Image* image;
    int left, top, right, bottom;
    std::uint32_t tint;
  };
  const Stamp* stamp(const Picture& picture, int frame, int width, int height, std::uint32_t tint,
                     const double source[4]);

  std::vector<Stamp> stamps_;
  std::vector<Placement> placements_;
  PixelBox drawn_;
};

}  // namespace platform
