/*
 * Sets up a Cairo image whose context maps 1x units to pixels, so the same drawing calls serve
 * every scale, and saves the result as a PNG.
 */
#include "resources/artgen/Canvas.h"

#include <cstdio>

Canvas::Canvas(int width, int height, int scale)
  : mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale))
  , mCr(cairo_create(mSurface))
{
  cairo_scale(mCr, scale, scale);
  cairo_set_antialias(mCr, CAIRO_ANTIALIAS_GRAY);
}

Canvas::~Canvas()
{
  cairo_destroy(mCr);
  cairo_surface_destroy(mSurface);
}

bool Canvas::WritePNG(const std::string& path) const
{
  cairo_surface_flush(mSurface);
  const std::string temp = path + ".tmp";
  if (cairo_surface_write_to_png(mSurface, temp.c_str()) != CAIRO_STATUS_SUCCESS)
  {
    std::remove(temp.c_str());
    return false;
  }
  // The temporary has the target's directory, so the finished image only needs renaming.
  if (std::rename(temp.c_str(), path.c_str()) != 0)
  {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}
