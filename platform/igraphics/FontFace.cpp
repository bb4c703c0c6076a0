#include "platform/igraphics/FontFace.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

namespace iplug::igraphics {
namespace {

std::mutex& FreeTypeMutex()
{
  static std::mutex mutex;
  return mutex;
}

// Created on first use and kept for the process: faces may outlive any one graphics object.
FT_Library SharedLibrary()
{
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    return FT_Init_FreeType(&lib) == 0 ? lib : nullptr;
  }();
  return library;
}

const cairo_user_data_key_t kFaceKey{};

void ReleaseFace(void* face)
{
  std::lock_guard<std::mutex> lock(FreeTypeMutex());
  FT_Done_Face(static_cast<FT_Face>(face));
}

} // namespace

FontFace::~FontFace()
{
  if (mFace)
    cairo_font_face_destroy(mFace);
}

FontFace& FontFace::operator=(FontFace&& other) noexcept
{
  if (this != &other)
  {
    if (mFace)
      cairo_font_face_destroy(mFace);
    mFace = other.mFace;
    other.mFace = nullptr;
  }
  return *this;
}

bool FontFace::Load(const std::string& path)
{
  FT_Face face = nullptr;
  {
    std::lock_guard<std::mutex> lock(FreeTypeMutex());
    FT_Library library = SharedLibrary();
    if (!library || FT_New_Face(library, path.c_str(), 0, &face) != 0)
      return false;
  }
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  if (cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, ReleaseFace) != CAIRO_STATUS_SUCCESS)
  {
    cairo_font_face_destroy(cairoFace);
    ReleaseFace(face);
    return false;
  }
  if (mFace)
    cairo_font_face_destroy(mFace);
  mFace = cairoFace;
  return true;
}

} // namespace iplug::igraphics
