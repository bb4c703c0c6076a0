#pragma once
// A child window inside the host's X11 window, on a display connection of its own whose events
// the host's run loop delivers through a file-descriptor watch.

#include "platform/igraphics/IPlatformView.h"

typedef struct _XDisplay Display;
union _XEvent;

namespace iplug::igraphics {

class IGraphics;

class X11View : public IPlatformView
{
public:
  explicit X11View(IGraphics& graphics) : mGraphics(graphics) {}
  ~X11View() override { Close(); }
  X11View(const X11View&) = delete;
  X11View& operator=(const X11View&) = delete;

  // parent: the X Window id cast through uintptr_t.
  bool Open(void* parent, int widthPx, int heightPx) override;
  void Close() override;
  void* GetWindow() const override;
  // From the display's Xft.dpi, read when the view opens.
  float GetScreenScale() const override { return mScreenScale; }
  void Resize(int widthPx, int heightPx) override;
  void Present(cairo_surface_t* frame) override;
  void HideCursor(bool hide) override;
  void ProcessEvents() override;

  // Presses closer than this in time and space make a double-click.
  static constexpr unsigned long kDoubleClickMs = 400;
  static constexpr int kDoubleClickDistance = 4;

private:
  static void OnReadable(void* context);
  void Dispatch(union _XEvent& event);
  // Our window no longer exists (its parent was destroyed): drop everything drawn into it.
  void WindowGone();

  IGraphics& mGraphics;
  Display* mDisplay = nullptr;
  unsigned long mWindow = 0;
  unsigned long mBlankCursor = 0;
  cairo_surface_t* mSurface = nullptr;
  int mWatchId = 0;
  float mScreenScale = 1.f;
  unsigned long mLastPressTime = 0;
  int mLastPressX = 0;
  int mLastPressY = 0;
  bool mLastPressCounts = false; // a third press does not make a second double-click
};

} // namespace iplug::igraphics
