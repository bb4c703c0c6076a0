#pragma once
// A Cairo image surface drawn in 1x units at a pixel scale, written out as a PNG.

#include <cairo.h>
#include <string>

class Canvas
{
public:
  // width and height in 1x units; the surface holds width*scale x height*scale pixels.
  Canvas(int width, int height, int scale);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return mCr; }

  // Writes through a temporary file and a rename so a failed run leaves no half-written image.
  bool WritePNG(const std::string& path) const;

private:
  cairo_surface_t* mSurface;
  cairo_t* mCr;
};
