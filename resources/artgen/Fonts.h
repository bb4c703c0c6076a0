#pragma once
// The Roboto faces the artwork is lettered with, loaded straight from their files
// through FreeType so the result does not depend on the machine's font configuration.

#include <cairo.h>
#include <string>

enum class EWeight { kRegular, kMedium, kBold };

class Fonts
{
public:
  explicit Fonts(const std::string& fontDir);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  bool Ok() const { return mOk; }
  const std::string& Error() const { return mError; }

  void Select(cairo_t* cr, EWeight weight, double size) const;

private:
  static constexpr int kNumWeights = 3;
  void* mLibrary = nullptr;
  cairo_font_face_t* mCairoFaces[kNumWeights] = {};
  cairo_font_options_t* mOptions = nullptr;
  bool mOk = false;
  std::string mError;
};
