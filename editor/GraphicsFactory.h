#pragma once
// The editor's graphics factory: makes the graphics object each time the editor opens.

namespace iplug::igraphics {
class IGraphics;
class IGEditorDelegate;

IGraphics* MakeGraphics(IGEditorDelegate& delegate, int width, int height, int fps, float scale);
} // namespace iplug::igraphics

struct GraphicsFactory
{
  iplug::igraphics::IGEditorDelegate* mDelegate = nullptr;

  iplug::igraphics::IGraphics* operator()() const;
};
