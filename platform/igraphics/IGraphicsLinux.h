#pragma once
// The graphics object on Linux: an X11 child window when given a parent window, else an offscreen
// view. Its redraw timer and its display connection are served by the host's run loop.

#include <memory>

#include "platform/aax/IRunLoop.h"
#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/IPlatformView.h"

namespace iplug::igraphics {

class IGraphicsLinux : public IGraphics
{
public:
  IGraphicsLinux(IGEditorDelegate& delegate, int width, int height, int fps = 60, float scale = 1.f);
  ~IGraphicsLinux() override;

  void* GetWindow() const override { return mView ? mView->GetWindow() : nullptr; }
  void HideMouseCursor(bool hide) override;

  // The backing scale the offscreen view reports at the next opening (snapshots, tests).
  void SetOffscreenScreenScale(float scale) { mOffscreenScale = scale; }
  IPlatformView* GetView() const { return mView.get(); }
  // Interval of the redraw timer: one frame, 1/60 s at 60 frames per second.
  IRunLoop::Interval GetTimerInterval() const;

protected:
  bool PlatformOpen(void* parent) override;
  void PlatformClose() override;
  float PlatformScreenScale() const override { return mView ? mView->GetScreenScale() : 1.f; }
  void PlatformResize() override;
  void PlatformPresent() override;

private:
  static void OnRedrawTimer(void* context);

  std::unique_ptr<IPlatformView> mView;
  int mTimerId = 0;
  float mOffscreenScale = 1.f;
};

} // namespace iplug::igraphics
