/*
 * Paints the fixed background that the editor's controls sit on. DrawFace lays the plate down
 * first, because it covers the whole surface, then adds lettering, grooves, recesses, knob
 * surrounds and screws on top. Places for the recesses, ticks and captions come from the editor's
 * control table, so a control moved there takes its surroundings along, while the header and
 * grooves have fixed coordinates. The helpers share one Cairo context and leave their colour and
 * line width set, so each sets its own before drawing.
 */
#include "editor/ControlTable.h"
#include "config/VarnelConfig.h"
#include "resources/artgen/ArtGeometry.h"
#include "resources/artgen/Artwork.h"
#include "resources/artgen/Lettering.h"
#include "resources/artgen/Shapes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
using art::RoundedRect;
using art::kPi;
constexpr double kW = varnel::kEditorWidth;
constexpr double kH = varnel::kEditorHeight;

const TextStyle kKnobLabel{EWeight::kMedium, 10.5, 1.3};
const TextStyle kSwitchLabel{EWeight::kMedium, 9.5, 1.1};


// Fixed-seed generator: the brushed grain comes out the same on every build.
struct Grain
{
  uint32_t state = 0x2545f491u;
  double Next()
  {
    // Unsigned arithmetic wraps modulo 2^32. Dropping the low 8 bits leaves 24, and dividing by
    // 2^24 gives a value from 0 up to but not including 1.
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  }
};

void Panel(cairo_t* cr)
{
  cairo_pattern_t* base = cairo_pattern_create_linear(0, 0, 0, kH);
  AddStop(base, 0, palette::kPanelTop);
  AddStop(base, 1, palette::kPanelBottom);
  cairo_set_source(cr, base);
  cairo_paint(cr);
  cairo_pattern_destroy(base);

  Grain grain;
  cairo_set_line_width(cr, 0.5);
  for (double y = 0.25; y < kH; y += 0.5)
  {
    const double g = grain.Next();
    // The distance from 0.5 sets the strength: 0.1 gives black at 0.045 * 0.4 * 2 = 0.036, and 0.5
    // gives nothing.
    SetColour(cr, g < 0.5 ? Hex(0x000000) : Hex(0xffffff), 0.045 * std::fabs(g - 0.5) * 2.0);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, kW, y);
    cairo_stroke(cr);
  }

  // Clear within 80 units of the centre, then darkening; past the outer radius Cairo holds the
  // last stop, so the corners stay at 0.35.
  cairo_pattern_t* vignette = cairo_pattern_create_radial(kW * 0.5, kH * 0.45, 80, kW * 0.5, kH * 0.45, kW * 0.62);
  AddStop(vignette, 0, Hex(0x000000), 0.0);
  AddStop(vignette, 1, Hex(0x000000), 0.35);
  cairo_set_source(cr, vignette);
  cairo_paint(cr);
  cairo_pattern_destroy(vignette);

  // Bevelled edge of the plate.
  cairo_set_line_width(cr, 1.0);
  // Strokes one unit wide centred on half units fill whole units: the dark line covers 0 to 1 from
  // the edge, this light one 1 to 2.
  SetColour(cr, palette::kEdgeLight, 0.6);
  RoundedRect(cr, 1.5, 1.5, kW - 3, kH - 3, 5);
  cairo_stroke(cr);
  SetColour(cr, Hex(0x000000), 0.9);
  RoundedRect(cr, 0.5, 0.5, kW - 1, kH - 1, 6);
  cairo_stroke(cr);
}

// A dark line with a light one beside it, shifted one unit right if vertical and one down
// otherwise. Vertical means exactly equal x values, so pass the same number for both.
void Groove(cairo_t* cr, double x0, double y0, double x1, double y1)
{
  cairo_set_line_width(cr, 1.0);
  SetColour(cr, palette::kGroove, 0.8);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
  SetColour(cr, palette::kEdgeLight, 0.35);
  const bool vertical = x0 == x1;
  cairo_move_to(cr, x0 + (vertical ? 1 : 0), y0 + (vertical ? 0 : 1));
  cairo_line_to(cr, x1 + (vertical ? 1 : 0), y1 + (vertical ? 0 : 1));
  cairo_stroke(cr);
}

void Screw(cairo_t* cr, double x, double y)
{
  cairo_pattern_t* head = cairo_pattern_create_linear(0, y - 4.5, 0, y + 4.5);
  AddStop(head, 0, Hex(0x7b7f86));
  AddStop(head, 1, Hex(0x2a2c2f));
  cairo_set_source(cr, head);
  cairo_arc(cr, x, y, 4.5, 0, 2 * kPi);
  // The path is kept for the outline stroke below. The pattern can go at once, as the context
  // holds its own reference to its source.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(head);
  SetColour(cr, Hex(0x000000), 0.8);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.2);
  SetColour(cr, Hex(0x141516));
  cairo_move_to(cr, x - 3.0, y + 1.2);
  cairo_line_to(cr, x + 3.0, y - 1.2);
  cairo_stroke(cr);
}

// Dark recess the control sits in, a little larger than the control itself.
void Recess(cairo_t* cr, double x, double y, double w, double h, double r, double grow)
{
  RoundedRect(cr, x - grow, y - grow, w + 2 * grow, h + 2 * grow, r);
  SetColour(cr, Hex(0x0d0e0f), 0.75);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1.0);
  SetColour(cr, palette::kEdgeLight, 0.35);
  cairo_new_path(cr);
  // Light catches only the lower lip: the bottom right corner, then the bottom edge. Cairo's y
  // axis points down, so 0 to 90 degrees runs from the right side to the bottom. The radius r -
  // 0.5 keeps the stroke inside the recess and ends the arc where the straight line ends.
  cairo_arc(cr, x + w + grow - r, y + h + grow - r, r - 0.5, 0, kPi / 2);
  cairo_stroke(cr);
  cairo_move_to(cr, x - grow + r, y + h + grow - 0.5);
  cairo_line_to(cr, x + w + grow - r, y + h + grow - 0.5);
  cairo_stroke(cr);
}

// A knob parameter added to the control table needs a case here to get its caption.
const char* KnobLabel(int param)
{
  switch (param)
  {
    case kThreshold: return "THRESHOLD";
    case kCompression: return "COMPRESSION";
    case kOutputGain: return "OUTPUT GAIN";
    case kHPF: return "HPF";
    case kMix: return "MIX";
    default: return "";
  }
}

// Links a control table row to its drawing size and caption; the file name is the key, so it must
// match the table's spelling exactly.
struct SwitchArt
{
  const char* file;
  int size;
  const char* label;
};
constexpr SwitchArt kSwitchArt[] = {
  {"BYPASS.png", art::kBypassSize, "ACTIVE"},
  {"EXT.png", art::kExtSize, "EXT SIDECHAIN"},
  {"OVER.png", art::kOverSize, "2x OVERSAMPLING"},
};

void Knobs(cairo_t* cr, const Fonts& fonts)
{
  for (const auto& row : varnel::editor::kControlTable)
  {
    if (row.kind != varnel::editor::EControlKind::kKnob)
      continue;
    const double cx = row.x + art::kKnobSize * 0.5, cy = row.y + art::kKnobSize * 0.5;
    // The stops run from radius 30 to 40, so 0.8 falls at 38. The shade fades out at the knob's
    // half size, just inside the ticks' start at 40.5.
    cairo_pattern_t* well = cairo_pattern_create_radial(cx, cy, 30, cx, cy, 40);
    AddStop(well, 0, Hex(0x000000), 0.55);
    AddStop(well, 0.8, Hex(0x000000), 0.25);
    AddStop(well, 1, Hex(0x000000), 0.0);
    cairo_set_source(cr, well);
    cairo_arc(cr, cx, cy, 40, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(well);

    // Scale ticks just outside the value arc, a longer one at each end and in the middle.
    constexpr int kTicks = 11;
    // The cap stays set on the context, so later strokes such as the screw slots get round ends
    // too.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int t = 0; t < kTicks; ++t)
    {
      const bool major = t == 0 || t == kTicks - 1 || t == kTicks / 2;
      // Eleven ticks span 270 degrees in steps of 27: tick 0 at -135, tick 5 at the top, tick 10
      // at 135. Angles run clockwise from the top, hence sin for x and minus cos for y.
      const double a = art::KnobAngleDeg(static_cast<double>(t) / (kTicks - 1)) * kPi / 180.0;
      const double r0 = 40.5, r1 = major ? 44.5 : 43.0;
      SetColour(cr, palette::kSubLabel, major ? 0.9 : 0.6);
      cairo_set_line_width(cr, major ? 1.2 : 0.9);
      cairo_move_to(cr, cx + r0 * std::sin(a), cy - r0 * std::cos(a));
      cairo_line_to(cr, cx + r1 * std::sin(a), cy - r1 * std::cos(a));
      cairo_stroke(cr);
    }

    SetColour(cr, palette::kLabel);
    DrawText(cr, fonts, kKnobLabel, KnobLabel(row.param), cx, row.y + art::kKnobSize + 15.0, EAlign::kCenter);
  }
}

void Switches(cairo_t* cr, const Fonts& fonts)
{
  for (const auto& row : varnel::editor::kControlTable)
    for (const SwitchArt& sw : kSwitchArt)
    {
      // Rows without an entry in the switch list, such as the knobs, match nothing here.
      if (std::strcmp(row.file, sw.file) != 0)
        continue;
      Recess(cr, row.x, row.y, sw.size, sw.size, 5, 2);
      SetColour(cr, palette::kLabel);
      DrawText(cr, fonts, kSwitchLabel, sw.label, row.x + sw.size + 9.0, row.y + sw.size * 0.5 + 3.4, EAlign::kLeft);
    }
}

void Header(cairo_t* cr, const Fonts& fonts)
{
  SetColour(cr, palette::kLabel);
  // The name is drawn first because its measured width decides where the subtitle starts, 12 units
  // after it.
  const double nameWidth = DrawText(cr, fonts, {EWeight::kBold, 22, 0.4}, "Varnel", 24, 31, EAlign::kLeft);
  SetColour(cr, palette::kSubLabel);
  DrawText(cr, fonts, {EWeight::kMedium, 8, 1.8}, "DYNAMIC RANGE COMPRESSOR", 24 + nameWidth + 12, 30,
           EAlign::kLeft);
  Groove(cr, 20, 39.5, 420, 39.5);
  SetColour(cr, palette::kAccent);
  cairo_rectangle(cr, 20, 36, 18, 2);
  cairo_fill(cr);

  SetColour(cr, palette::kSubLabel);
  DrawText(cr, fonts, {EWeight::kMedium, 7.5, 2.2}, "KORVATHENE", 688, 254, EAlign::kRight);
}
} // namespace

void DrawFace(cairo_t* cr, const Fonts& fonts)
{
  Panel(cr);
  Header(cr, fonts);
  Groove(cr, 428.5, 30, 428.5, 252);
  for (const auto& row : varnel::editor::kControlTable)
    if (std::strcmp(row.file, "VM.png") == 0)
      Recess(cr, row.x, row.y, art::kMeterWidth, art::kMeterHeight, 8, 3);
  Knobs(cr, fonts);
  Switches(cr, fonts);
  Screw(cr, 10, 10);
  Screw(cr, kW - 10, 10);
  Screw(cr, 10, kH - 10);
  Screw(cr, kW - 10, kH - 10);
}
