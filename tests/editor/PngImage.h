/*
 * Decodes the file once on construction and holds the cairo surface until destruction. A failed
 * load shows as Ok() false and a size of 0 x 0, so callers check one of these before reading
 * pixels.
 */
#pragma once
// A PNG read into memory as premultiplied ARGB32 pixels, for comparing drawn pictures with
// the filmstrips they came from.

#include <cairo.h>

#include <cstdint>
#include <string>

class PngImage
{
public:
  explicit PngImage(const std::string& path) : mSurface(cairo_image_surface_create_from_png(path.c_str())) {}
  ~PngImage() { cairo_surface_destroy(mSurface); }
  // The surface has one owner; a copy would destroy it a second time.
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  bool Ok() const { return cairo_surface_status(mSurface) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return Ok() ? cairo_image_surface_get_width(mSurface) : 0; }
  int Height() const { return Ok() ? cairo_image_surface_get_height(mSurface) : 0; }
  // Needs a loaded picture and x, y inside it. Rows are found by stride, which can exceed 4 *
  // width.
  uint32_t At(int x, int y) const
  {
    const unsigned char* row = cairo_image_surface_get_data(mSurface) + y * cairo_image_surface_get_stride(mSurface);
    return reinterpret_cast<const uint32_t*>(row)[x];
  }
  static int Alpha(uint32_t p) { return static_cast<int>(p >> 24); }
  static int Channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xff); }

private:
  cairo_surface_t* mSurface;
};
