/*
 * Draws a square lamp button, lit or unlit, with all proportions derived from its size. The body
 * comes first, then the glow if lit, then the lens over the glow's centre and last the highlight.
 * Mix derives the lens shades from the lamp colour, so a new lamp needs only one colour.
 */
#include "resources/artgen/Artwork.h"
#include "resources/artgen/Shapes.h"

#include <cmath>

namespace {
using art::RoundedRect;
using art::kPi;


// Returns a at t = 0 and b at t = 1; t is not clamped.
Colour Mix(Colour a, Colour b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
} // namespace

// A square push button with a lamp lens; frame 1 is the lamp lit.
void DrawLampButton(cairo_t* cr, int size, Colour lamp, bool on)
{
  const double s = size;
  const double c = s * 0.5;

  cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, s);
  AddStop(body, 0, Hex(0x585c62));
  AddStop(body, 1, Hex(0x18191b));
  cairo_set_source(cr, body);
  // The half-unit margin keeps the 1-unit outline, stroked along this same path, inside the image.
  RoundedRect(cr, 0.5, 0.5, s - 1, s - 1, 4);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  SetColour(cr, Hex(0x050506));
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);

  // Rounded to whole units: size 20 gives 3.8, so an inset of 4 and a lens of 12.
  const double inset = std::round(s * 0.19);
  const double lens = s - 2 * inset;
  const Colour dark = Hex(0x101112);
  if (on)
  {
    // Light spills onto the button around the lens.
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, lens * 0.3, c, c, c);
    AddStop(glow, 0, lamp, 0.55);
    AddStop(glow, 1, lamp, 0.0);
    cairo_set_source(cr, glow);
    RoundedRect(cr, 1, 1, s - 2, s - 2, 3.5);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  }

  RoundedRect(cr, inset, inset, lens, lens, 2.5);
  cairo_pattern_t* glass = cairo_pattern_create_radial(c, c - lens * 0.1, 0.5, c, c, lens * 0.75);
  if (on)
  {
    AddStop(glass, 0, Mix(lamp, Hex(0xffffff), 0.75));
    AddStop(glass, 0.45, lamp);
    AddStop(glass, 1, Mix(lamp, dark, 0.35));
  }
  else
  {
    // Unlit glass keeps 20 percent of the lamp colour at the centre and 6 at the rim, so its hue
    // still shows faintly.
    AddStop(glass, 0, Mix(lamp, dark, 0.8));
    AddStop(glass, 1, Mix(lamp, dark, 0.94));
  }
  cairo_set_source(cr, glass);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(glass);
  SetColour(cr, Hex(0x000000), 0.8);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);

  // Specular highlight on the lens.
  cairo_pattern_t* highlight = cairo_pattern_create_linear(0, inset, 0, inset + lens * 0.5);
  AddStop(highlight, 0, Hex(0xffffff), on ? 0.45 : 0.18);
  AddStop(highlight, 1, Hex(0xffffff), 0.0);
  cairo_set_source(cr, highlight);
  RoundedRect(cr, inset + 1.5, inset + 1.0, lens - 3.0, lens * 0.45, 1.5);
  cairo_fill(cr);
  cairo_pattern_destroy(highlight);
}
