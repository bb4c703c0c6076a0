#pragma once
// Letter-spaced text on the artwork.

#include "resources/artgen/Fonts.h"

enum class EAlign { kLeft, kCenter, kRight };

struct TextStyle
{
  EWeight weight;
  double size;
  double tracking; // extra space after each letter, in 1x units
};

double TextWidth(cairo_t* cr, const Fonts& fonts, const TextStyle& style, const char* text);

// Draws at the given baseline with the current source; returns the drawn width.
double DrawText(cairo_t* cr, const Fonts& fonts, const TextStyle& style, const char* text, double x, double baseline,
                EAlign align);
