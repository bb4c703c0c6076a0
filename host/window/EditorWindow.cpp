/*
 * Owns an X display connection and one window on it. The run loop watches the connection's
 * descriptor and calls back to drain events, which only set flags; the window itself is destroyed
 * in the destructor. Size requests from the editor change the window and its size hints together.
 * The X error handler is replaced for the object's lifetime.
 */
#include "host/window/EditorWindow.h"

#include "host/HostError.h"
#include "host/instance/RunLoop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace varnel::host {
namespace {

// Xlib's default handler ends the process. A window destroyed under the editor (by another
// client, without the close request a window manager sends) must only end the session.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

} // namespace

EditorWindow::EditorWindow(RunLoop& loop, const char* title, int width, int height)
  : mLoop(loop), mWidth(width), mHeight(height)
{
  mDisplay = XOpenDisplay(nullptr);
  if (!mDisplay)
  {
    const char* name = std::getenv("DISPLAY");
    throw HostError(std::string("cannot open the X display") + (name && *name ? std::string(" ") + name : " (DISPLAY is not set)"));
  }
  // The handler belongs to the whole process, not to one display, so the former one is kept to be
  // put back.
  mPreviousErrorHandler = reinterpret_cast<void*>(XSetErrorHandler(IgnoreXError));
  const int screen = DefaultScreen(mDisplay);
  mWindow = XCreateSimpleWindow(mDisplay, RootWindow(mDisplay, screen), 0, 0, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, BlackPixel(mDisplay, screen),
                                BlackPixel(mDisplay, screen));
  if (!mWindow)
  {
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(mPreviousErrorHandler));
    XCloseDisplay(mDisplay);
    throw HostError("cannot create the editor window");
  }
  XStoreName(mDisplay, mWindow, title);
  XClassHint* classHint = XAllocClassHint();
  if (classHint)
  {
    classHint->res_name = const_cast<char*>("varnel-host");
    classHint->res_class = const_cast<char*>("Varnel");
    XSetClassHint(mDisplay, mWindow, classHint);
    XFree(classHint);
  }
  // Asks the window manager to send a message on closing; without it, the manager may cut the
  // whole connection instead.
  Atom deleteMessage = XInternAtom(mDisplay, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(mDisplay, mWindow, &deleteMessage, 1);
  mDeleteMessage = deleteMessage;
  // Needed to receive the DestroyNotify that HandleEvents looks for.
  XSelectInput(mDisplay, mWindow, StructureNotifyMask);
  FixSize(width, height);
  XMapWindow(mDisplay, mWindow);
  XFlush(mDisplay);
  mWatchId = mLoop.AddFdWatch(ConnectionNumber(mDisplay), &EditorWindow::OnReadable, this);
}

EditorWindow::~EditorWindow()
{
  // The watch must go before XCloseDisplay closes the descriptor it refers to.
  if (mWatchId)
    mLoop.RemoveFdWatch(mWatchId);
  // After a DestroyNotify the window id is no longer valid, and destroying it again would raise an
  // X error.
  if (!mDestroyed)
    XDestroyWindow(mDisplay, mWindow);
  XCloseDisplay(mDisplay);
  // Restored last, because closing the display can still deliver errors from earlier requests.
  XSetErrorHandler(reinterpret_cast<XErrorHandler>(mPreviousErrorHandler));
}

// The pointer carries the window id itself and must not be dereferenced.
void* EditorWindow::GetPtr() { return reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow)); }

AAX_Result EditorWindow::SetViewSize(const AAX_Point& size)
{
  // Rounds to whole pixels before the check: 640.4 becomes 640, while 0.4 becomes 0 and is
  // rejected.
  const int width = static_cast<int>(std::lround(size.horz));
  const int height = static_cast<int>(std::lround(size.vert));
  if (width <= 0 || height <= 0)
    return AAX_ERROR_INVALID_ARGUMENT;
  if (width != mWidth || height != mHeight)
  {
    mWidth = width;
    mHeight = height;
    // The hints move first, so that the resize already lies within the permitted range.
    FixSize(width, height);
    XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(mDisplay);
  }
  return AAX_SUCCESS;
}

// The editor decides its size (its corner resizer); the window manager must not offer another.
void EditorWindow::FixSize(int width, int height)
{
  XSizeHints* hints = XAllocSizeHints();
  if (!hints)
    return;
  hints->flags = PMinSize | PMaxSize;
  hints->min_width = hints->max_width = width;
  hints->min_height = hints->max_height = height;
  XSetWMNormalHints(mDisplay, mWindow, hints);
  XFree(hints);
}

void EditorWindow::OnReadable(void* context) { static_cast<EditorWindow*>(context)->HandleEvents(); }

void EditorWindow::HandleEvents()
{
  // Runs until the queue is empty: events Xlib has already read no longer make the descriptor
  // readable, so any left here could wait unnoticed.
  while (XPending(mDisplay) > 0)
  {
    XEvent event;
    XNextEvent(mDisplay, &event);
    if (event.type == ClientMessage && static_cast<unsigned long>(event.xclient.data.l[0]) == mDeleteMessage)
      mCloseRequested = true;
    else if (event.type == DestroyNotify && event.xdestroywindow.window == mWindow)
      mCloseRequested = mDestroyed = true;
  }
}

} // namespace varnel::host
