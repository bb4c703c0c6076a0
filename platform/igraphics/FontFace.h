#pragma once
// A TrueType file opened with FreeType and wrapped as a Cairo font face. The FreeType library is
// shared by every graphics object in the process, so its use is guarded by one mutex.

#include <string>

typedef struct _cairo_font_face cairo_font_face_t;

namespace iplug::igraphics {

class FontFace
{
public:
  FontFace() = default;
  ~FontFace();
  FontFace(FontFace&& other) noexcept : mFace(other.mFace) { other.mFace = nullptr; }
  FontFace& operator=(FontFace&& other) noexcept;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // False when the file is missing or is no font FreeType can read.
  bool Load(const std::string& path);
  cairo_font_face_t* Get() const { return mFace; }

private:
  cairo_font_face_t* mFace = nullptr;
};

} // namespace iplug::igraphics
