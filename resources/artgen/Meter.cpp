/*
 * Draws the gain reduction meter as two separate images, the face with its scale and the needle
 * alone. Both turn a reading into an angle with NeedleAngleDeg and place points around the pivot
 * with PointAt, so the needle agrees with the printed marks. Each function shifts the shared pivot
 * into its own image, and the needle begins at the radius where the face's hub ends.
 */
#include "resources/artgen/ArtGeometry.h"
#include "resources/artgen/Artwork.h"
#include "resources/artgen/Lettering.h"
#include "resources/artgen/Shapes.h"

#include <cmath>
#include <cstdio>

namespace {
using art::RoundedRect;
using art::kPi;
using art::Rad;

// The meter shows the gain the compressor applies, 1 being no reduction.
double ReadingForReduction(double db) { return std::pow(10.0, -db / 20.0); }

struct Mark
{
  // Reduction in dB, positive downwards. A labelled mark is printed as an integer, so its value
  // has to be whole.
  double db;
  bool labelled;
};
constexpr Mark kMarks[] = {{0, true},   {0.5, false}, {1, true},  {1.5, false}, {2, true},  {3, true},
                           {4, false},  {5, true},    {6, false}, {7, true},    {8, false}, {10, true},
                           {12, false}, {15, false},  {20, true}, {30, false}};

// Zero degrees points up and angles grow clockwise: 90 gives (cx + r, cy). Cosine is subtracted
// because y grows downwards.
void PointAt(double cx, double cy, double r, double deg, double& x, double& y)
{
  x = cx + r * std::sin(Rad(deg));
  y = cy - r * std::cos(Rad(deg));
}

} // namespace

void DrawMeterFace(cairo_t* cr, const Fonts& fonts, bool lit)
{
  const double w = art::kMeterWidth, h = art::kMeterHeight;
  // Moves the pivot into the face image's coordinates. DrawNeedle subtracts 464 and 55 instead, so
  // the two line up when the needle image sits 16 right of and 22 below the face's corner.
  const double px = art::kPivotX - 448.0, py = art::kPivotY - 33.0;

  // Bezel.
  cairo_pattern_t* bezel = cairo_pattern_create_linear(0, 0, 0, h);
  AddStop(bezel, 0, Hex(0x0e0f10));
  AddStop(bezel, 1, Hex(0x2c2e32));
  cairo_set_source(cr, bezel);
  RoundedRect(cr, 0, 0, w, h, 6);
  cairo_fill(cr);
  cairo_pattern_destroy(bezel);

  const double inset = 6.0;
  RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, 3);
  cairo_save(cr);
  // Keeps the rounded rectangle as the current path, which the face gradient fills next. The clip
  // holds everything up to the restore inside the bezel.
  cairo_clip_preserve(cr);

  // Backlit face: brightest behind the middle of the scale.
  cairo_pattern_t* face = cairo_pattern_create_radial(px, py - 60, 8, px, py - 40, 150);
  AddStop(face, 0, lit ? palette::kMeterLit : palette::kMeterDim);
  AddStop(face, 1, lit ? palette::kMeterLitEdge : palette::kMeterDimEdge);
  cairo_set_source(cr, face);
  cairo_fill(cr);
  cairo_pattern_destroy(face);

  const Colour ink = lit ? palette::kInk : Hex(0x27231c);
  const double inkAlpha = lit ? 1.0 : 0.85;

  // Scale arc and ticks.
  SetColour(cr, ink, inkAlpha);
  cairo_set_line_width(cr, 1.2);
  cairo_arc(cr, px, py, art::kScaleRadius, Rad(art::NeedleAngleDeg(0.0) - 90), Rad(art::NeedleAngleDeg(1.0) - 90));
  cairo_stroke(cr);
  cairo_set_line_width(cr, 2.2);
  // Thick band from 3 dB to 0 dB, that is from a reading of about 0.708 up to 1. The larger radius
  // makes it grow outwards from the thin arc.
  cairo_arc(cr, px, py, art::kScaleRadius + 1.6, Rad(art::NeedleAngleDeg(ReadingForReduction(3)) - 90),
            Rad(art::NeedleAngleDeg(1.0) - 90));
  cairo_stroke(cr);

  const TextStyle numbers{EWeight::kMedium, 9.5, 0.0};
  for (const Mark& mark : kMarks)
  {
    // Marks follow the gain, not the decibels: 0 dB reads 1, 6 dB about 0.5 and 20 dB 0.1.
    const double deg = art::NeedleAngleDeg(ReadingForReduction(mark.db));
    double x0, y0, x1, y1;
    PointAt(px, py, art::kScaleRadius, deg, x0, y0);
    PointAt(px, py, art::kScaleRadius + (mark.labelled ? 8.0 : 4.5), deg, x1, y1);
    cairo_set_line_width(cr, mark.labelled ? 1.3 : 0.9);
    SetColour(cr, ink, inkAlpha);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    if (mark.labelled)
    {
      char text[8];
      std::snprintf(text, sizeof text, "%d", static_cast<int>(mark.db));
      double tx, ty;
      PointAt(px, py, art::kScaleRadius + 15.0, deg, tx, ty);
      // The text is placed by its baseline, so 3.4, about half a digit's height, centres it
      // vertically on the point.
      DrawText(cr, fonts, numbers, text, tx, ty + 3.4, EAlign::kCenter);
    }
  }

  SetColour(cr, ink, inkAlpha * 0.9);
  DrawText(cr, fonts, {EWeight::kMedium, 7.5, 1.4}, "GAIN REDUCTION", px, py - 52, EAlign::kCenter);
  DrawText(cr, fonts, {EWeight::kRegular, 7.5, 0.5}, "dB", px, py - 43, EAlign::kCenter);

  // Hub housing that hides the needle's pivot.
  cairo_pattern_t* hub = cairo_pattern_create_linear(0, py - 40, 0, py);
  AddStop(hub, 0, Hex(0x2a2b2e));
  AddStop(hub, 1, Hex(0x101112));
  cairo_set_source(cr, hub);
  // The same radius is where DrawNeedle starts its line, so the needle seems to come out from
  // under the hub.
  cairo_arc(cr, px, py, art::kNeedleInner, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(hub);
  SetColour(cr, Hex(0x5c6068), 0.8);
  cairo_set_line_width(cr, 1.0);
  cairo_arc(cr, px, py, art::kNeedleInner - 0.5, Rad(-160), Rad(-20));
  cairo_stroke(cr);

  // Glass.
  cairo_pattern_t* glass = cairo_pattern_create_linear(0, inset, 0, h * 0.55);
  AddStop(glass, 0, Hex(0xffffff), lit ? 0.22 : 0.08);
  AddStop(glass, 1, Hex(0xffffff), 0.0);
  cairo_set_source(cr, glass);
  // The rectangle reaches 6 units below the gradient's end, where the padded last stop is fully
  // transparent, so no edge shows.
  cairo_rectangle(cr, inset, inset, w - 2 * inset, h * 0.55);
  cairo_fill(cr);
  cairo_pattern_destroy(glass);

  // Lifts the clip, which would otherwise cut off the lip strokes lying outside the face.
  cairo_restore(cr);
  cairo_new_path(cr);

  // Inner lip of the bezel.
  SetColour(cr, Hex(0x000000), 0.7);
  cairo_set_line_width(cr, 1.0);
  // With its centre half a unit out, the 1-unit stroke fills exactly the band from 5 to 6 next to
  // the face.
  RoundedRect(cr, inset - 0.5, inset - 0.5, w - 2 * inset + 1, h - 2 * inset + 1, 3.5);
  cairo_stroke(cr);
  SetColour(cr, Hex(0x6a6e76), 0.5);
  RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
  cairo_stroke(cr);
}

void DrawNeedle(cairo_t* cr, double reading)
{
  const double px = art::kPivotX - 464.0, py = art::kPivotY - 55.0;
  const double deg = art::NeedleAngleDeg(reading);
  double x0, y0, x1, y1;
  PointAt(px, py, art::kNeedleInner, deg, x0, y0);
  PointAt(px, py, art::kNeedleLength, deg, x1, y1);

  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Shadow on the face behind the needle.
  SetColour(cr, Hex(0x000000), 0.22);
  cairo_set_line_width(cr, 2.0);
  cairo_move_to(cr, x0 + 1.5, y0 + 2.0);
  cairo_line_to(cr, x1 + 1.5, y1 + 2.0);
  cairo_stroke(cr);

  SetColour(cr, Hex(0x111111));
  cairo_set_line_width(cr, 1.6);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);

  // Red tip, the part the eye follows.
  double xt, yt;
  // Repaints the last 14 units at the same width, so it must come after the dark line.
  PointAt(px, py, art::kNeedleLength - 14.0, deg, xt, yt);
  SetColour(cr, palette::kInkRed);
  cairo_set_line_width(cr, 1.6);
  cairo_move_to(cr, xt, yt);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}
