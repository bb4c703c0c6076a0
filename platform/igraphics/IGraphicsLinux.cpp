#include "platform/igraphics/IGraphicsLinux.h"

#include "platform/igraphics/OffscreenView.h"
#include "platform/igraphics/X11View.h"

namespace iplug::igraphics {

IGraphicsLinux::IGraphicsLinux(IGEditorDelegate& delegate, int width, int height, int fps, float scale)
  : IGraphics(delegate, width, height, fps, scale)
{
}

IGraphicsLinux::~IGraphicsLinux()
{
  // The view and timer must go while this object can still answer their calls.
  CloseWindow();
}

IRunLoop::Interval IGraphicsLinux::GetTimerInterval() const
{
  return FPS() > 0 ? IRunLoop::Interval(std::chrono::seconds(1)) / FPS() : IRunLoop::Interval::zero();
}

bool IGraphicsLinux::PlatformOpen(void* parent)
{
  if (parent)
    mView = std::make_unique<X11View>(*this);
  else
    mView = std::make_unique<OffscreenView>(mOffscreenScale);
  // Opened at the current screen scale; the view's own scale resizes it right after.
  if (!mView->Open(parent, BackBufferWidth(), BackBufferHeight()))
  {
    mView.reset();
    return false;
  }
  IRunLoop* loop = GetHostRunLoop();
  if (loop && FPS() > 0)
    mTimerId = loop->AddTimer(GetTimerInterval(), &IGraphicsLinux::OnRedrawTimer, this);
  return true;
}

void IGraphicsLinux::PlatformClose()
{
  if (mTimerId)
  {
    if (IRunLoop* loop = GetHostRunLoop())
      loop->RemoveTimer(mTimerId);
    mTimerId = 0;
  }
  if (mView)
  {
    mView->HideCursor(false);
    mView->Close();
    mView.reset();
  }
}

void IGraphicsLinux::PlatformResize()
{
  if (mView)
    mView->Resize(BackBufferWidth(), BackBufferHeight());
}

void IGraphicsLinux::PlatformPresent()
{
  if (mView)
    mView->Present(GetBackBuffer());
}

void IGraphicsLinux::HideMouseCursor(bool hide)
{
  IGraphics::HideMouseCursor(hide);
  if (mView)
    mView->HideCursor(hide);
}

void IGraphicsLinux::OnRedrawTimer(void* context)
{
  auto* graphics = static_cast<IGraphicsLinux*>(context);
  // Input read into Xlib's queue while drawing would not wake the descriptor watch.
  if (graphics->mView)
    graphics->mView->ProcessEvents();
  graphics->OnTimer();
}

} // namespace iplug::igraphics
