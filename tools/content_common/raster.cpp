/*
 * Renders SVG text into cairo images and saves them as PNG files. A caller makes a surface with
 * blankImage, draws one or more SVGs into rectangles of it with drawSvg, then hands it to
 * writePng. The surface stays the caller's throughout, and failures surface as SourceError.
 */
#include "raster.h"

#include "source_error.h"

#include <librsvg/rsvg.h>

#include <filesystem>

namespace content {

Surface blankImage(int width, int height) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // cairo reports failure through an error surface rather than null, so the status has to be
  // asked. The smart pointer already owns that surface when the throw happens.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
    throw SourceError("cannot make an image of that size");
  return surface;
}

void drawSvg(cairo_surface_t* target, const std::string& svgText, double x, double y, double width, double height) {
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(), &error);
  if (!handle) {
    // The message is copied first because freeing the error frees its text.
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw SourceError("the SVG cannot be drawn: " + message);
  }
  cairo_t* cr = cairo_create(target);
  cairo_rectangle(cr, x, y, width, height);
  // Keeps drawing that overflows the viewport away from neighbouring images on the same target.
  cairo_clip(cr);
  RsvgRectangle viewport{x, y, width, height};
  gboolean drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
  // Both objects are released before the result is looked at, so the throw below leaks neither.
  cairo_destroy(cr);
  g_object_unref(handle);
  if (!drawn) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw SourceError("the SVG cannot be drawn: " + message);
  }
}

void writePng(cairo_surface_t* surface, const std::string& path) {
  std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
  cairo_surface_flush(surface);
  if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
    throw SourceError("cannot write " + path);
}

std::string scaledImagePath(const std::string& pngPath, int scale) {
  if (scale == 1) return pngPath;
  // For scales other than 1 the path needs an extension: without a dot, substr throws
  // std::out_of_range.
  const std::size_t dot = pngPath.rfind('.');
  return pngPath.substr(0, dot) + "@" + std::to_string(scale) + "x" + pngPath.substr(dot);
}

}  // namespace content
