#include "platform/igraphics/FontFace.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace iplug::igraphics {
namespace {

const cairo_user_data_key_t kLibraryKey{};

// FT_Done_FreeType frees the library with its face. Its int result is ignored by the caller,
// which the calling convention of every target allows; the cast through void(*)() says so.
cairo_destroy_func_t LibraryRelease()
{
  return reinterpret_cast<cairo_destroy_func_t>(reinterpret_cast<void (*)()>(&FT_Done_FreeType));
}

} // namespace

FontFace::~FontFace() { Reset(); }

void FontFace::Reset()
{
  if (mFace)
    cairo_font_face_destroy(mFace);
  mFace = nullptr;
}

FontFace& FontFace::operator=(FontFace&& other) noexcept
{
  if (this != &other)
  {
    Reset();
    mFace = other.mFace;
    other.mFace = nullptr;
  }
  return *this;
}

bool FontFace::Load(const std::string& path)
{
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0)
    return false;
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
  {
    FT_Done_FreeType(library);
    return false;
  }
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  if (cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(cairoFace, &kLibraryKey, library, LibraryRelease()) != CAIRO_STATUS_SUCCESS)
  {
    cairo_font_face_destroy(cairoFace);
    FT_Done_FreeType(library);
    return false;
  }
  Reset();
  mFace = cairoFace;
  return true;
}

} // namespace iplug::igraphics
