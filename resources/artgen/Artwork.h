#pragma once
// The drawing of each piece of the editor's artwork, in 1x units from the piece's top left.

#include "resources/artgen/Fonts.h"
#include "resources/artgen/Palette.h"

void DrawFace(cairo_t* cr, const Fonts& fonts);
void DrawKnob(cairo_t* cr, double value);
void DrawMeterFace(cairo_t* cr, const Fonts& fonts, bool lit);
void DrawNeedle(cairo_t* cr, double reading);
void DrawLampButton(cairo_t* cr, int size, Colour lamp, bool on);
