#include "resources/artgen/Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {
const char* const kFiles[] = {"Roboto-Regular.ttf", "Roboto-Medium.ttf", "Roboto-Bold.ttf"};
const cairo_user_data_key_t kFaceKey{};

// Cairo may keep a face in its caches after we drop it; the FreeType face goes with it.
void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }
}

Fonts::Fonts(const std::string& fontDir)
{
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0)
  {
    mError = "cannot start FreeType";
    return;
  }
  mLibrary = library;
  for (int i = 0; i < kNumWeights; ++i)
  {
    const std::string path = fontDir + "/" + kFiles[i];
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
    {
      mError = "cannot load font " + path;
      return;
    }
    mCairoFaces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
    cairo_font_face_set_user_data(mCairoFaces[i], &kFaceKey, face, DoneFace);
  }
  // Unhinted outlines and unhinted metrics: the same glyph shapes at every pixel scale.
  mOptions = cairo_font_options_create();
  cairo_font_options_set_antialias(mOptions, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(mOptions, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(mOptions, CAIRO_HINT_METRICS_OFF);
  mOk = true;
}

Fonts::~Fonts()
{
  for (auto* face : mCairoFaces)
    if (face)
      cairo_font_face_destroy(face);
  // Empties cairo's font caches, which releases the FreeType faces before their library.
  cairo_debug_reset_static_data();
  if (mLibrary)
    FT_Done_FreeType(static_cast<FT_Library>(mLibrary));
  if (mOptions)
    cairo_font_options_destroy(mOptions);
}

void Fonts::Select(cairo_t* cr, EWeight weight, double size) const
{
  cairo_set_font_face(cr, mCairoFaces[static_cast<int>(weight)]);
  cairo_set_font_size(cr, size);
  cairo_set_font_options(cr, mOptions);
}
