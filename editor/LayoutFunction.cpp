#include "editor/LayoutFunction.h"

// Placeholder until the graphics layer exists.
void LayoutFunction::operator()(iplug::igraphics::IGraphics*) const {}
