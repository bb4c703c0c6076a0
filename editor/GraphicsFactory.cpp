#include "editor/GraphicsFactory.h"

// Placeholder until the graphics layer exists: no editor opens.
iplug::igraphics::IGraphics* GraphicsFactory::operator()() const { return nullptr; }
