/*
 * Pairs a shared picture with its frame rectangles and answers any frame number with a usable
 * frame.
 */
#include "platform/display/image_sheet.h"

#include <algorithm>

namespace platform {

ImageSheet::ImageSheet(std::shared_ptr<Picture> picture, std::vector<SheetFrame> frames)
    : picture_(std::move(picture)), frames_(std::move(frames)) {}

std::shared_ptr<ImageSheet> ImageSheet::load(std::string_view path, std::vector<SheetFrame> frames) {
  return std::make_shared<ImageSheet>(images().load(path), std::move(frames));
}

std::shared_ptr<ImageSheet> ImageSheet::whole(std::shared_ptr<Picture> picture) {
  std::vector<SheetFrame> frames;
  // The frame is sized in points: 200 pixels at 2 a point give a width of 100. Without a picture
  // the sheet has no frames.
  if (picture)
    frames.push_back(
        {0, 0, picture->pixelWidth() / picture->pixelsPerPoint(), picture->pixelHeight() / picture->pixelsPerPoint()});
  return std::make_shared<ImageSheet>(std::move(picture), std::move(frames));
}

const SheetFrame& ImageSheet::frame(int n) const {
  static const SheetFrame none;
  // Must precede the clamp, whose upper bound would be 0, below its lower one. With four frames, 0
  // gives the first and 9 the last.
  if (frames_.empty()) return none;
  return frames_[static_cast<std::size_t>(std::clamp(n, 1, frameCount()) - 1)];
}

}  // namespace platform
