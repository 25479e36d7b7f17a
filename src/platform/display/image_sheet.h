// image_sheet: one picture cut into numbered frames (1-based).
// Frame rectangles are pixels of the plain image file; when a scale variant was loaded they
// are scaled by its factor. A trimmed frame keeps the size of its untrimmed source and the
// offset of the kept pixels inside it, so it shows at the place and size it was drawn.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/image_library.h"

namespace platform {

struct SheetFrame {
  double x = 0, y = 0, width = 0, height = 0;
  // The untrimmed source: size 0 means "the frame itself"; offset of the frame inside it.
  double sourceWidth = 0, sourceHeight = 0, offsetX = 0, offsetY = 0;

  double shownWidth() const { return sourceWidth > 0 ? sourceWidth : width; }
  double shownHeight() const { return sourceHeight > 0 ? sourceHeight : height; }
};

class ImageSheet {
 public:
  ImageSheet(std::shared_ptr<Picture> picture, std::vector<SheetFrame> frames);
  // The image file through the image library; null picture when the file is missing.
  static std::shared_ptr<ImageSheet> load(std::string_view path, std::vector<SheetFrame> frames);
  // The whole picture as the single frame 1.
  static std::shared_ptr<ImageSheet> whole(std::shared_ptr<Picture> picture);

  const std::shared_ptr<Picture>& picture() const { return picture_; }
  int frameCount() const { return static_cast<int>(frames_.size()); }
  // Frame n (1-based), clamped into range; a sheet without frames answers an empty frame.
  const SheetFrame& frame(int n) const;

 private:
  std::shared_ptr<Picture> picture_;
  std::vector<SheetFrame> frames_;
};

}  // namespace platform
