/*
 * Measures and draws text one byte at a time, so that tracking can be added between letters. Text
 * must therefore be ASCII, as a longer UTF-8 sequence would be split.
 */
#include "resources/artgen/Lettering.h"

#include <cstring>

double TextWidth(cairo_t* cr, const Fonts& fonts, const TextStyle& style, const char* text)
{
  fonts.Select(cr, style.weight, style.size);
  const size_t n = std::strlen(text);
  double width = 0.0;
  char letter[2] = {0, 0};
  for (size_t i = 0; i < n; ++i)
  {
    letter[0] = text[i];
    cairo_text_extents_t extents;
    cairo_text_extents(cr, letter, &extents);
    // No tracking follows the last letter: two letters advancing 6 each with tracking 1.4 give
    // 13.4.
    width += extents.x_advance + (i + 1 < n ? style.tracking : 0.0);
  }
  return width;
}

double DrawText(cairo_t* cr, const Fonts& fonts, const TextStyle& style, const char* text, double x, double baseline,
                EAlign align)
{
  // Needed for left-aligned text too, because this call also selects the font used below.
  const double width = TextWidth(cr, fonts, style, text);
  double pen = x;
  if (align == EAlign::kCenter)
    pen -= 0.5 * width;
  else if (align == EAlign::kRight)
    pen -= width;
  char letter[2] = {0, 0};
  for (const char* p = text; *p; ++p)
  {
    letter[0] = *p;
    cairo_text_extents_t extents;
    cairo_text_extents(cr, letter, &extents);
    cairo_move_to(cr, pen, baseline);
    cairo_show_text(cr, letter);
    pen += extents.x_advance + style.tracking;
  }
  // Leave no current point behind, or the next arc would start with a line from here.
  cairo_new_path(cr);
  return width;
}
