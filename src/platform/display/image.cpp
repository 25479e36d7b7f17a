/*
 * Draws one sheet frame as a textured quad stretched to a size in points. That size is settled at
 * construction and changes only through setSize, while the frame is looked up again at each draw,
 * so a new frame number shows at the old size.
 */
#include "platform/display/image.h"

#include "platform/render/render_batch.h"

namespace platform {

Image::Image(std::shared_ptr<ImageSheet> sheet, int frame, double width, double height)
    : Image(Kind::image, std::move(sheet), frame, width, height) {}

Image::Image(Kind kind, std::shared_ptr<ImageSheet> sheet, int frame, double width, double height)
    : DisplayObject(kind), sheet_(std::move(sheet)), frame_(frame) {
  const SheetFrame& f = sheet_ ? sheet_->frame(frame) : SheetFrame{};
  // Each side falls back by itself: width 50 and height 0 on a 100 by 80 frame give 50 by 80.
  width_ = width > 0 ? width : f.shownWidth();
  height_ = height > 0 ? height : f.shownHeight();
}

std::unique_ptr<Image> Image::fromFile(std::string_view path, double width, double height) {
  return std::make_unique<Image>(ImageSheet::whole(images().load(path)), 1, width, height);
}

void Image::setSize(double width, double height) {
  width_ = width;
  height_ = height;
}

LocalBox Image::keptBox() const {
  const SheetFrame& f = sheet_->frame(frame_);
  // The kept pixels sit inside the shown box as they sat inside the untrimmed source.
  const LocalBox box = localBox();
  // Scale from source to shown size. With a source 100 wide shown at 200, a frame 40 wide at
  // offset 20 covers 40 to 120 from the left edge.
  const double sx = (box.right - box.left) / f.shownWidth(), sy = (box.bottom - box.top) / f.shownHeight();
  return {box.left + f.offsetX * sx, box.top + f.offsetY * sy, box.left + (f.offsetX + f.width) * sx,
          box.top + (f.offsetY + f.height) * sy};
}

void Image::draw(DrawList& list, const Affine& toTarget, float alpha) const {
  // Must come first, as the lines below and keptBox use the sheet unchecked.
  if (!hasPicture()) return;
  Picture& picture = *sheet_->picture();
  SDL_Texture* texture = list.texture(picture);
  if (!texture) return;
  const SheetFrame& f = sheet_->frame(frame_);
  const double ppp = picture.pixelsPerPoint();
  const float w = static_cast<float>(picture.pixelWidth()), h = static_cast<float>(picture.pixelHeight());
  // Frame rectangles are scaled to the pixels of the loaded variant: x 32 at 2 pixels a point in a
  // picture 128 wide gives 64 / 128 = 0.5.
  const TexRect uv{static_cast<float>(f.x * ppp) / w, static_cast<float>(f.y * ppp) / h,
                   static_cast<float>((f.x + f.width) * ppp) / w, static_cast<float>((f.y + f.height) * ppp) / h};
  list.quad(texture, blendMode(), toTarget, keptBox(), uv, fillColor(), alpha);
}

}  // namespace platform
