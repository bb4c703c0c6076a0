/*
 * Turns an image file into a Cairo surface and ties that surface's lifetime to an APIBitmap.
 * DecodeImageFile reads the file into a temporary RGBA buffer, converts it row by row into the
 * surface, then frees the buffer and hands the surface over.
 */
#include "platform/igraphics/APIBitmap.h"

#include <cairo.h>

#include <cstdint>
#include <cstdio>

// The image decoder is compiled here, privately: the plug-in must not export its symbols.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_UNUSED_WARNING
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace iplug::igraphics {

// Takes over the caller's surface reference, which the destructor gives up. A scale below 1
// becomes 1.
APIBitmap::APIBitmap(cairo_surface_t* surface, int scale) : mSurface(surface), mScale(scale < 1 ? 1 : scale) {}

APIBitmap::~APIBitmap() { cairo_surface_destroy(mSurface); }

int APIBitmap::PixelWidth() const { return cairo_image_surface_get_width(mSurface); }
int APIBitmap::PixelHeight() const { return cairo_image_surface_get_height(mSurface); }

std::unique_ptr<APIBitmap> DecodeImageFile(const std::string& path, int scale)
{
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file)
    return nullptr;
  int w = 0, h = 0, channels = 0;
  // The final 4 forces RGBA output whatever the file holds, so the loop below can count on four
  // bytes per pixel.
  unsigned char* rgba = stbi_load_from_file(file, &w, &h, &channels, 4);
  std::fclose(file);
  if (!rgba)
    return nullptr;

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // Cairo reports failure through an error surface, not null, hence the status check.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
  {
    cairo_surface_destroy(surface);
    stbi_image_free(rgba);
    return nullptr;
  }

  // Cairo wants premultiplied alpha in native-endian 32-bit words.
  cairo_surface_flush(surface);
  unsigned char* dst = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y)
  {
    const unsigned char* src = rgba + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    // Rows are stepped by Cairo's stride, which may exceed w * 4.
    auto* row = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * static_cast<size_t>(stride));
    for (int x = 0; x < w; ++x)
    {
      const uint32_t a = src[4 * x + 3];
      // Adding 127 rounds to nearest: c = 200 with a = 128 gives 25727 / 255 = 100.
      auto premul = [a](uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (premul(src[4 * x]) << 16) | (premul(src[4 * x + 1]) << 8) | premul(src[4 * x + 2]);
    }
  }
  // Tells Cairo that the pixels were changed behind its back.
  cairo_surface_mark_dirty(surface);
  stbi_image_free(rgba);
  return std::make_unique<APIBitmap>(surface, scale);
}

} // namespace iplug::igraphics
