/*
 * Converts 0xRRGGBB literals at compile time into the 0 to 1 channels cairo expects, and names the
 * shared colours. Colour carries no alpha; SetColour and AddStop take it separately, opaque by
 * default, so one colour can serve at several strengths.
 */
#pragma once
// The artwork's colours, so the panel, labels and lamps stay one family.

#include <cairo.h>

struct Colour
{
  double r, g, b;
};

inline constexpr Colour Hex(unsigned rgb)
{
  // Bits above the low 24 are ignored. For example 0xf2a531 splits into 242, 165 and 49, giving
  // about 0.949, 0.647 and 0.192.
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

// Replaces whatever source the context had, including a gradient.
inline void SetColour(cairo_t* cr, Colour c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }
inline void AddStop(cairo_pattern_t* p, double offset, Colour c, double alpha = 1.0)
{
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

namespace palette {
inline constexpr Colour kPanelTop = Hex(0x34373c);
inline constexpr Colour kPanelBottom = Hex(0x1f2023);
inline constexpr Colour kGroove = Hex(0x0b0b0c);
inline constexpr Colour kEdgeLight = Hex(0x5a5e66);
inline constexpr Colour kLabel = Hex(0xe4ddcc);
inline constexpr Colour kSubLabel = Hex(0x8e939b);
inline constexpr Colour kAccent = Hex(0xf2a531);
inline constexpr Colour kTrack = Hex(0x17181a);
inline constexpr Colour kPointer = Hex(0xf6f0e0);
inline constexpr Colour kMeterLit = Hex(0xf6e7bd);
inline constexpr Colour kMeterLitEdge = Hex(0xd9b877);
inline constexpr Colour kMeterDim = Hex(0x5b5446);
inline constexpr Colour kMeterDimEdge = Hex(0x3b362d);
inline constexpr Colour kInk = Hex(0x1b1712);
inline constexpr Colour kInkRed = Hex(0xb3261e);
inline constexpr Colour kLampGreen = Hex(0x7dff5a);
inline constexpr Colour kLampAmber = Hex(0xffb02e);
} // namespace palette
