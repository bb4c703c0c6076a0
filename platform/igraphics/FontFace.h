#pragma once
// A TrueType file opened with FreeType and wrapped as a Cairo font face. Each face has a FreeType
// library of its own, which Cairo releases with the face through FreeType itself: Cairo may keep a
// face cached after the plug-in is unloaded, so no code of ours may be left to call then.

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
  void Reset();
  cairo_font_face_t* Get() const { return mFace; }

private:
  cairo_font_face_t* mFace = nullptr;
};

} // namespace iplug::igraphics
