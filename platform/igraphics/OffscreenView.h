#pragma once
// A view without a window: frames stay in the graphics object's back buffer, where tests and
// snapshots read them; input is injected through the graphics object's entry points.

#include "platform/igraphics/IPlatformView.h"

namespace iplug::igraphics {

class OffscreenView : public IPlatformView
{
public:
  explicit OffscreenView(float screenScale = 1.f) : mScreenScale(screenScale) {}

  bool Open(void*, int, int) override { return true; }
  void Close() override {}
  void* GetWindow() const override { return nullptr; }
  float GetScreenScale() const override { return mScreenScale; }
  void Resize(int, int) override {}
  void Present(cairo_surface_t*) override { ++mFramesPresented; }
  void HideCursor(bool) override {}

  int FramesPresented() const { return mFramesPresented; }

private:
  float mScreenScale;
  int mFramesPresented = 0;
};

} // namespace iplug::igraphics
