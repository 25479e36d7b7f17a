// image: a display object showing one frame of an image sheet (a plain image file is a sheet
// of one frame). It is shown at its own width and height in points, by default the frame's
// size, tinted by its fill colour. A missing picture gives an inert image: it draws nothing
// but keeps its size, so layout and touches go on as if it were there.
#pragma once
#include <memory>
#include <string_view>

#include "platform/display/display.h"
#include "platform/display/image_sheet.h"

namespace platform {

class Image : public DisplayObject {
 public:
  // Frame `frame` of `sheet`, at the frame's size unless width and height are given (> 0).
  Image(std::shared_ptr<ImageSheet> sheet, int frame = 1, double width = 0, double height = 0);
  // An image file through the image library.
  static std::unique_ptr<Image> fromFile(std::string_view path, double width = 0, double height = 0);

  const std::shared_ptr<ImageSheet>& sheet() const { return sheet_; }
  int sheetFrame() const { return frame_; }
  // Shows another frame of the sheet at the same size.
  void setSheetFrame(int frame) { frame_ = frame; }
  bool hasPicture() const { return sheet_ && sheet_->picture(); }
  void setSize(double width, double height);
  // Where the frame's kept (untrimmed) pixels lie in local points; needs a picture.
  LocalBox keptBox() const;

  LocalBox localBox() const override { return anchoredBox(width_, height_); }
  void draw(DrawList& list, const Affine& toTarget, float alpha) const override;

 protected:
  Image(Kind kind, std::shared_ptr<ImageSheet> sheet, int frame, double width, double height);

 private:
  std::shared_ptr<ImageSheet> sheet_;
  int frame_ = 1;
  double width_ = 0, height_ = 0;
};

}  // namespace platform
