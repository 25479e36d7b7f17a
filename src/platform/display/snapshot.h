// snapshot: a group drawn into an off-screen texture, shown as one image.
// Its contents (group()) are placed with their origin at the snapshot's centre. The texture
// is drawn again only after invalidate() (or when the target scale changes), optionally
// through a filter, and then shown like an image: anchor, tint, alpha and blend mode apply.
// The texture follows the display's pixel density up to two pixels a point. Filtered contents
// that are plain images are drawn on the CPU, without the renderer or a read-back.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/group.h"
#include "platform/display/snapshot_filters.h"
#include "platform/display/snapshot_splat.h"
#include "platform/render/render_texture.h"

namespace platform {

class Snapshot : public DisplayObject {
 public:
  Snapshot(double width, double height);
  ~Snapshot() override;

  Group& group() const { return *group_; }
  Group* innerGroup() const override { return group_.get(); }
  Point innerOrigin() const override;
  void invalidate() { dirty_ = true; }
  bool isInvalid() const { return dirty_; }
  void setFilter(SnapshotFilter filter, int blurRadius = 2);
  SnapshotFilter filter() const { return filter_; }
  void setClearColor(Color color) {
    clear_ = color;
    invalidate();
  }

  LocalBox localBox() const override { return anchoredBox(width_, height_); }
  void draw(DrawList& list, const Affine& toTarget, float alpha) const override;

 private:
  void redraw(DrawList& list, double pixelsPerPoint) const;
  bool drawsPremultiplied(const DrawList& list) const;

  std::unique_ptr<Group> group_;
  double width_, height_;
  SnapshotFilter filter_ = SnapshotFilter::none;
  int blurRadius_ = 2;
  Color clear_{0, 0, 0, 0};
  mutable bool dirty_ = true;
  mutable double scale_ = 0;
  mutable RendererTexture target_;    // what the group draws into
  mutable RendererTexture filtered_;  // the filtered copy, when there is a filter
  mutable std::vector<std::uint8_t> pixels_, scratch_;
  mutable ImageSplatter splatter_;
  mutable PixelBox shown_;  // the part of the filtered texture that holds anything
};

}  // namespace platform
