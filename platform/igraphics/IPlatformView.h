#pragma once
// What the graphics object needs from a window system: a view to open inside a parent, sized in
// pixels, that shows the frames drawn and feeds pointer and key input back to the graphics object.

typedef struct _cairo_surface cairo_surface_t;

namespace iplug::igraphics {

class IPlatformView
{
public:
  virtual ~IPlatformView() = default;

  virtual bool Open(void* parent, int widthPx, int heightPx) = 0;
  virtual void Close() = 0;
  virtual void* GetWindow() const = 0;
  virtual float GetScreenScale() const = 0;
  virtual void Resize(int widthPx, int heightPx) = 0;
  virtual void Present(cairo_surface_t* frame) = 0;
  virtual void HideCursor(bool hide) = 0;
  // Handles input that has arrived; called by the redraw timer as well as by input watches.
  virtual void ProcessEvents() {}
};

} // namespace iplug::igraphics
