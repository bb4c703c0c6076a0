#pragma once
// The editor's layout: attaches background, knobs, switches, meter, bubble and resizer.

namespace iplug::igraphics {
class IGraphics;
}

struct LayoutFunction
{
  void operator()(iplug::igraphics::IGraphics* graphics) const;
};
