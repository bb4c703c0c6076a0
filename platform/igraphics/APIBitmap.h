#pragma once
// One decoded image in the drawing layer's own form (a premultiplied ARGB32 Cairo surface),
// with the scale of the file variant it came from. Shared by every IBitmap made from it.

#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics {

class APIBitmap
{
public:
  APIBitmap(cairo_surface_t* surface, int scale);
  ~APIBitmap();
  APIBitmap(const APIBitmap&) = delete;
  APIBitmap& operator=(const APIBitmap&) = delete;

  cairo_surface_t* GetSurface() const { return mSurface; }
  int GetScale() const { return mScale; }
  int PixelWidth() const;
  int PixelHeight() const;

private:
  cairo_surface_t* mSurface;
  int mScale;
};

// Decodes a PNG (or any format stb_image reads) file; null when the file is missing or corrupt.
std::unique_ptr<APIBitmap> DecodeImageFile(const std::string& path, int scale);

} // namespace iplug::igraphics
