/*
 * Paints one knob frame for a value from 0 to 1, working from back to front so that later shapes
 * cover the middles of earlier ones. KnobAngleDeg turns the value into an angle clockwise from the
 * top. Arcs that follow the travel pass it through ArcAngle, while ribs and pointer place their
 * ends with sin and minus cos. The line cap is shared cairo state, switched from round to butt and
 * back, so the order of the blocks matters.
 */
#include "resources/artgen/ArtGeometry.h"
#include "resources/artgen/Artwork.h"
#include "resources/artgen/Shapes.h"

#include <cmath>

namespace {
using art::kPi;
using art::Rad;
// Cairo measures angles from +x towards +y; the knob's from the top, clockwise.
double ArcAngle(double knobDeg) { return Rad(knobDeg - 90.0); }
} // namespace

void DrawKnob(cairo_t* cr, double value)
{
  const double c = art::kKnobSize * 0.5;
  const double trackR = 36.0;
  const double bodyR = 27.0;
  const double startDeg = art::KnobAngleDeg(0.0);
  const double angleDeg = art::KnobAngleDeg(value);

  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

  // Groove the value arc runs in.
  cairo_set_line_width(cr, 4.0);
  SetColour(cr, palette::kTrack);
  // The groove spans the full travel, whatever the value, so the unlit part stays visible beyond
  // the value arc.
  cairo_arc(cr, c, c, trackR, ArcAngle(startDeg), ArcAngle(art::KnobAngleDeg(1.0)));
  cairo_stroke(cr);

  // Value arc, lit from the start of travel to the pointer.
  if (value > 0.0)
  {
    cairo_set_line_width(cr, 2.6);
    SetColour(cr, palette::kAccent);
    cairo_arc(cr, c, c, trackR, ArcAngle(startDeg), ArcAngle(angleDeg));
    cairo_stroke(cr);
  }
  else
  {
    SetColour(cr, palette::kAccent, 0.55);
    // At zero the arc would have no length, so a dot marks the start instead. Its radius of 1.3 is
    // half the arc's 2.6 line width, matching the arc's round end.
    cairo_arc(cr, c + trackR * std::sin(Rad(startDeg)), c - trackR * std::cos(Rad(startDeg)), 1.3, 0, 2 * kPi);
    cairo_fill(cr);
  }

  // Drop shadow, then the knurled skirt, then the cap; the light stays fixed above.
  cairo_pattern_t* shadow = cairo_pattern_create_radial(c, c + 2.5, bodyR - 2, c, c + 2.5, bodyR + 4);
  AddStop(shadow, 0, Hex(0x000000), 0.7);
  AddStop(shadow, 1, Hex(0x000000), 0.0);
  cairo_set_source(cr, shadow);
  cairo_arc(cr, c, c + 2.5, bodyR + 4, 0, 2 * kPi);
  cairo_fill(cr);
  // The context holds its own reference to its source, so this gives up only the one from
  // creation.
  cairo_pattern_destroy(shadow);

  cairo_pattern_t* skirt = cairo_pattern_create_linear(0, c - bodyR, 0, c + bodyR);
  AddStop(skirt, 0, Hex(0x6a6e75));
  AddStop(skirt, 0.5, Hex(0x34363a));
  AddStop(skirt, 1, Hex(0x141517));
  cairo_set_source(cr, skirt);
  cairo_arc(cr, c, c, bodyR, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(skirt);

  // Grip ribs turn with the knob.
  cairo_set_line_width(cr, 1.0);
  // Butt ends keep each rib between radii 23.8 and 26.4; round ones would add 0.5 at both ends.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (int i = 0; i < 36; ++i)
  {
    const double a = Rad(angleDeg + i * 10.0);
    SetColour(cr, Hex(0x0c0c0d), 0.55);
    cairo_move_to(cr, c + (bodyR - 3.2) * std::sin(a), c - (bodyR - 3.2) * std::cos(a));
    cairo_line_to(cr, c + (bodyR - 0.6) * std::sin(a), c - (bodyR - 0.6) * std::cos(a));
    cairo_stroke(cr);
  }

  SetColour(cr, Hex(0x08090a));
  cairo_set_line_width(cr, 1.0);
  cairo_arc(cr, c, c, bodyR, 0, 2 * kPi);
  cairo_stroke(cr);

  const double capR = bodyR - 4.5;
  cairo_pattern_t* cap = cairo_pattern_create_linear(0, c - capR, 0, c + capR);
  AddStop(cap, 0, Hex(0x4c4f55));
  AddStop(cap, 1, Hex(0x222326));
  cairo_set_source(cr, cap);
  cairo_arc(cr, c, c, capR, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(cap);

  cairo_pattern_t* sheen = cairo_pattern_create_radial(c - 6, c - 9, 1, c - 6, c - 9, capR * 1.2);
  AddStop(sheen, 0, Hex(0xffffff), 0.16);
  AddStop(sheen, 1, Hex(0xffffff), 0.0);
  cairo_set_source(cr, sheen);
  cairo_arc(cr, c, c, capR, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(sheen);

  SetColour(cr, Hex(0x75797f), 0.6);
  cairo_set_line_width(cr, 0.8);
  // These are plain cairo angles, where 270 is straight up, so the rim light covers the upper 140
  // degrees and does not turn.
  cairo_arc(cr, c, c, capR, Rad(200), Rad(340));
  cairo_stroke(cr);

  // Pointer line.
  const double a = Rad(angleDeg);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 3.0);
  SetColour(cr, palette::kPointer);
  cairo_move_to(cr, c + 9.0 * std::sin(a), c - 9.0 * std::cos(a));
  // The line stops at radius 20.5 and its round cap adds 1.5, which keeps the tip inside the cap's
  // 22.5.
  cairo_line_to(cr, c + (capR - 2.0) * std::sin(a), c - (capR - 2.0) * std::cos(a));
  cairo_stroke(cr);
}
