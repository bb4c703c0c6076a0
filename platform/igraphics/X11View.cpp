/*
 * Shows the editor's frames in a child of the given parent window, over its own X connection, and
 * turns X events into calls on mGraphics. Open creates the window, a cairo surface on it and a
 * watch on the connection; ProcessEvents drains the queue through Dispatch, which divides pixel
 * positions by the screen scale. When Resize, Present or HideCursor meets an X error, WindowGone
 * drops window and surface but keeps the connection until Close. From then on the cleared mWindow
 * and mSurface turn those three into no-ops.
 */
#include "platform/igraphics/X11View.h"

#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/ScreenScale.h"
#include "platform/aax/IRunLoop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>


namespace iplug::igraphics {
namespace {

// Xlib's default handler ends the process: a bad parent id, or a window the host destroyed
// before closing the editor, must only fail our own request. Errors are caught around those.
bool gXError = false;
int RecordXError(Display*, XErrorEvent*)
{
  gXError = true;
  return 0;
}

// Swaps in RecordXError for its lifetime. X errors arrive asynchronously, so call Failed before
// the trap ends: the destructor does not sync, and a late error would reach the previous handler.
// Traps may nest, as when Present calls WindowGone, but the inner one clears gXError, so read the
// outer result first.
class XErrorTrap
{
public:
  explicit XErrorTrap(Display* display) : mDisplay(display)
  {
    // Errors of earlier requests are delivered to the previous handler before the flag is cleared.
    XSync(mDisplay, False);
    gXError = false;
    mPrevious = XSetErrorHandler(RecordXError);
  }
  ~XErrorTrap() { XSetErrorHandler(mPrevious); }
  bool Failed()
  {
    XSync(mDisplay, False);
    return gXError;
  }

private:
  Display* mDisplay;
  int (*mPrevious)(Display*, XErrorEvent*) = nullptr;
};

// X reports the button state from just before a press, so a button event is described by its own
// button alone: a right press during a left drag gives R without L. Motion and crossing events
// pass 0 and take the buttons from the state mask.
IMouseMod ModFromState(unsigned int state, unsigned int button)
{
  IMouseMod mod;
  mod.L = button == Button1 || (button == 0 && (state & Button1Mask));
  mod.R = button == Button3 || (button == 0 && (state & Button3Mask));
  mod.S = (state & ShiftMask) != 0;
  mod.C = (state & ControlMask) != 0;
  mod.A = (state & Mod1Mask) != 0;
  return mod;
}

// Left, middle and right press and release; the wheel's buttons only press.
bool IsPointerButton(unsigned int button) { return button == Button1 || button == Button2 || button == Button3; }

EVirtualKey KeyFromSym(KeySym sym)
{
  switch (sym)
  {
    case XK_Return:
    case XK_KP_Enter: return EVirtualKey::Return;
    case XK_Escape: return EVirtualKey::Escape;
    case XK_BackSpace: return EVirtualKey::Backspace;
    case XK_Delete:
    case XK_KP_Delete: return EVirtualKey::Delete;
    case XK_Left:
    case XK_KP_Left: return EVirtualKey::Left;
    case XK_Right:
    case XK_KP_Right: return EVirtualKey::Right;
    case XK_Home:
    case XK_KP_Home: return EVirtualKey::Home;
    case XK_End:
    case XK_KP_End: return EVirtualKey::End;
    default: return EVirtualKey::Char;
  }
}

} // namespace

bool X11View::Open(void* parent, int widthPx, int heightPx)
{
  if (mDisplay)
    return true;
  mDisplay = XOpenDisplay(nullptr);
  if (!mDisplay)
  {
    std::fprintf(stderr, "cannot open the X display for the editor\n");
    return false;
  }
  mScreenScale = ScreenScaleFromResources(XResourceManagerString(mDisplay));
  // X refuses windows without pixels, and its default error handler would end the host.
  widthPx = std::max(widthPx, 1);
  heightPx = std::max(heightPx, 1);
  const Window parentWindow = static_cast<Window>(reinterpret_cast<uintptr_t>(parent));
  const int screen = DefaultScreen(mDisplay);

  bool failed = true;
  {
    XErrorTrap trap(mDisplay);
    XWindowAttributes parentAttributes;
    if (XGetWindowAttributes(mDisplay, parentWindow, &parentAttributes) != 0)
      mWindow = XCreateSimpleWindow(mDisplay, parentWindow, 0, 0, static_cast<unsigned>(widthPx),
                                    static_cast<unsigned>(heightPx), 0, BlackPixel(mDisplay, screen),
                                    BlackPixel(mDisplay, screen));
    if (mWindow)
    {
      // No background: every exposed pixel is painted from the frame.
      XSetWindowBackgroundPixmap(mDisplay, mWindow, 0L);
      XSelectInput(mDisplay, mWindow,
                   ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                     LeaveWindowMask | KeyPressMask | StructureNotifyMask);
      XMapWindow(mDisplay, mWindow);
    }
    // XCreateSimpleWindow returns an id before the server has accepted it, so only the sync in
    // Failed shows whether the window exists.
    failed = trap.Failed() || !mWindow;
  }
  if (failed)
  {
    std::fprintf(stderr, "cannot open the editor in X window 0x%lx\n", static_cast<unsigned long>(parentWindow));
    // With mWindow cleared, Close skips XDestroyWindow and just releases the connection.
    mWindow = 0;
    Close();
    return false;
  }

  mSurface = cairo_xlib_surface_create(mDisplay, mWindow, DefaultVisual(mDisplay, screen), widthPx, heightPx);

  // Without a host run loop no watch is set, and input waits until ProcessEvents is called by
  // other means.
  if (IRunLoop* loop = GetHostRunLoop())
    mWatchId = loop->AddFdWatch(ConnectionNumber(mDisplay), &X11View::OnReadable, this);
  return true;
}

void X11View::Close()
{
  if (mWatchId)
  {
    if (IRunLoop* loop = GetHostRunLoop())
      loop->RemoveFdWatch(mWatchId);
    mWatchId = 0;
  }
  if (!mDisplay)
    return;
  {
    XErrorTrap trap(mDisplay);
    if (mSurface)
      cairo_surface_destroy(mSurface);
    if (mBlankCursor)
      XFreeCursor(mDisplay, mBlankCursor);
    if (mWindow)
      XDestroyWindow(mDisplay, mWindow);
    // Called for its sync alone: errors from the releases must arrive while the trap is in place.
    trap.Failed();
  }
  mSurface = nullptr;
  mBlankCursor = 0;
  mWindow = 0;
  XCloseDisplay(mDisplay);
  mDisplay = nullptr;
}

void X11View::WindowGone()
{
  XErrorTrap trap(mDisplay);
  if (mSurface)
    cairo_surface_destroy(mSurface);
  mSurface = nullptr;
  mWindow = 0;
  trap.Failed();
}

void* X11View::GetWindow() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow)); }

void X11View::Resize(int widthPx, int heightPx)
{
  if (!mDisplay || !mWindow)
    return;
  widthPx = std::max(widthPx, 1);
  heightPx = std::max(heightPx, 1);
  XErrorTrap trap(mDisplay);
  XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(widthPx), static_cast<unsigned>(heightPx));
  // Cairo does not notice that a window changed size and has to be told.
  cairo_xlib_surface_set_size(mSurface, widthPx, heightPx);
  if (trap.Failed())
    WindowGone();
}

void X11View::Present(cairo_surface_t* frame)
{
  if (!mSurface || !frame)
    return;
  // One round trip per frame buys safety against a window the host has just destroyed.
  XErrorTrap trap(mDisplay);
  cairo_t* cr = cairo_create(mSurface);
  // SOURCE replaces the window's pixels instead of blending over them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, frame, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(mSurface);
  if (trap.Failed())
    WindowGone();
}

void X11View::HideCursor(bool hide)
{
  if (!mDisplay || !mWindow)
    return;
  XErrorTrap trap(mDisplay);
  if (hide)
  {
    if (!mBlankCursor)
    {
      static const char kEmpty[1] = {0};
      Pixmap pixmap = XCreateBitmapFromData(mDisplay, mWindow, kEmpty, 1, 1);
      XColor black{};
      // The one-pixel bitmap is also the mask, and its zero bit leaves nothing to draw. The cursor
      // is made once and kept until Close; the pixmap can go at once.
      mBlankCursor = XCreatePixmapCursor(mDisplay, pixmap, pixmap, &black, &black, 0, 0);
      XFreePixmap(mDisplay, pixmap);
    }
    XDefineCursor(mDisplay, mWindow, mBlankCursor);
  }
  else
    XUndefineCursor(mDisplay, mWindow);
  if (trap.Failed())
    WindowGone();
}

void X11View::OnReadable(void* context) { static_cast<X11View*>(context)->ProcessEvents(); }

void X11View::ProcessEvents()
{
  // mDisplay is tested each time round in case a dispatched event led to Close. XPending also sees
  // events that an earlier XSync already moved into Xlib's queue, which would not make the
  // descriptor readable.
  while (mDisplay && XPending(mDisplay) > 0)
  {
    XEvent event;
    XNextEvent(mDisplay, &event);
    // Only the newest of a run of motions matters.
    if (event.type == MotionNotify)
    {
      XEvent next;
      while (XCheckTypedWindowEvent(mDisplay, mWindow, MotionNotify, &next))
        event = next;
    }
    Dispatch(event);
  }
}

void X11View::Dispatch(XEvent& event)
{
  const float s = GetScreenScale();
  switch (event.type)
  {
    case Expose:
      // A burst of exposes counts down to 0; one repaint at its end covers all of it.
      if (event.xexpose.count == 0)
      {
        mGraphics.SetAllControlsDirty();
        Present(mGraphics.GetBackBuffer());
      }
      break;
    case ButtonPress:
    {
      const XButtonEvent& b = event.xbutton;
      const float x = b.x / s;
      const float y = b.y / s;
      const IMouseMod mod = ModFromState(b.state, b.button);
      // X delivers wheel steps as button presses; they leave before the double-click state is
      // touched.
      if (b.button == Button4 || b.button == Button5)
      {
        mGraphics.OnMouseWheel(x, y, mod, b.button == Button4 ? 1.f : -1.f);
        break;
      }
      if (!IsPointerButton(b.button))
        break;
      // A double click does not count as a first press, so three quick left presses in one spot
      // give down, double, down. A middle or right press in between also breaks the pair.
      const bool isDouble = b.button == Button1 && mLastPressCounts && b.time - mLastPressTime < kDoubleClickMs &&
                            std::abs(b.x - mLastPressX) <= kDoubleClickDistance &&
                            std::abs(b.y - mLastPressY) <= kDoubleClickDistance;
      mLastPressTime = b.time;
      mLastPressX = b.x;
      mLastPressY = b.y;
      mLastPressCounts = b.button == Button1 && !isDouble;
      if (isDouble)
        mGraphics.OnMouseDblClick(x, y, mod);
      else
        mGraphics.OnMouseDown(x, y, mod);
      // The value prompt needs the keyboard.
      if (mGraphics.GetTextEntryControl() && mWindow)
      {
        XErrorTrap trap(mDisplay);
        XSetInputFocus(mDisplay, mWindow, RevertToParent, CurrentTime);
        trap.Failed();
      }
      break;
    }
    case ButtonRelease:
    {
      const XButtonEvent& b = event.xbutton;
      if (IsPointerButton(b.button))
        mGraphics.OnMouseUp(b.x / s, b.y / s, ModFromState(b.state, b.button));
      break;
    }
    case MotionNotify:
      mGraphics.OnMouseMove(event.xmotion.x / s, event.xmotion.y / s, ModFromState(event.xmotion.state, 0));
      break;
    case EnterNotify:
      mGraphics.OnMouseMove(event.xcrossing.x / s, event.xcrossing.y / s, ModFromState(event.xcrossing.state, 0));
      break;
    case LeaveNotify: mGraphics.OnMouseOut(); break;
    case DestroyNotify:
      // The host destroyed its window and ours with it: nothing may use the window any more.
      if (event.xdestroywindow.window == mWindow)
        WindowGone();
      break;
    case KeyPress:
    {
      char text[8] = {};
      KeySym sym = 0;
      // One byte is held back so that text stays terminated; the copy below leaves the last byte
      // of mText zero for the same reason.
      const int n = XLookupString(&event.xkey, text, sizeof(text) - 1, &sym, nullptr);
      IKeyPress key;
      key.mKey = KeyFromSym(sym);
      if (key.mKey == EVirtualKey::Char && n > 0)
      {
        for (int i = 0; i < n && i < 7; ++i)
          key.mText[i] = text[i];
      }
      mGraphics.OnKeyDown(key);
      break;
    }
    default: break;
  }
}

} // namespace iplug::igraphics
