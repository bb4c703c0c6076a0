/*
 * Owns the controls and the cairo back buffer, and connects both to the window, the timer and the
 * delegate. Three units are in play: controls use logical units, input arrives in window points
 * (logical times draw scale), and the back buffer is in pixels (points times screen scale). Input
 * is converted to logical units, routed to one control, and may leave controls dirty; the next
 * OnTimer() animates, redraws the whole view if anything is dirty, and presents it. The resizer,
 * bubble and text prompt are held apart from the control list, so loops over that list do not
 * reach them.
 */
#include "platform/igraphics/IGraphics.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/igraphics/IBitmapControl.h"
#include "platform/igraphics/IBubbleControl.h"
#include "platform/igraphics/ICornerResizerControl.h"
#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/ITextEntryControl.h"

namespace iplug::igraphics {

// The scale given here also sets the limits: created at 1.0, the view can be scaled from 0.5 to
// 2.0.
IGraphics::IGraphics(IGEditorDelegate& delegate, int width, int height, int fps, float scale)
  : mDelegate(delegate), mWidth(width), mHeight(height), mFPS(fps), mCreatedWidth(width), mCreatedHeight(height),
    mCreatedScale(scale), mDrawScale(scale), mMinScale(scale * 0.5f), mMaxScale(scale * 2.f)
{
}

IGraphics::~IGraphics()
{
  RemoveAllControls();
  ClearCaches();
  if (mBackBuffer)
    cairo_surface_destroy(mBackBuffer);
}

int IGraphics::WindowWidth() const { return static_cast<int>(mWidth * mDrawScale); }
int IGraphics::WindowHeight() const { return static_cast<int>(mHeight * mDrawScale); }
// Truncated twice, first to points and then to pixels: a width of 301 at draw scale 1.5 gives 451
// points, and at screen scale 1.5 that gives 676 pixels. The lower bound of 1 keeps the surface
// from being empty.
int IGraphics::BackBufferWidth() const { return std::max(1, static_cast<int>(WindowWidth() * mScreenScale)); }
int IGraphics::BackBufferHeight() const { return std::max(1, static_cast<int>(WindowHeight() * mScreenScale)); }

void IGraphics::Resize(int width, int height, float scale, bool needsPlatformResize)
{
  // A NaN would pass through the clamp below, as its comparisons are all false.
  if (!std::isfinite(scale))
    return;
  // A maximum of 0 or less means no limit. The second test is needed because std::clamp is
  // undefined when the lower bound exceeds the upper one.
  if (mDelegate.GetMaxWidth() > 0 && mDelegate.GetMinWidth() <= mDelegate.GetMaxWidth())
    width = std::clamp(width, mDelegate.GetMinWidth(), mDelegate.GetMaxWidth());
  if (mDelegate.GetMaxHeight() > 0 && mDelegate.GetMinHeight() <= mDelegate.GetMaxHeight())
    height = std::clamp(height, mDelegate.GetMinHeight(), mDelegate.GetMaxHeight());
  scale = std::clamp(scale, mMinScale, mMaxScale);
  // Compared after clamping, so a drag that pushes past a limit causes no further work.
  if (width == mWidth && height == mHeight && scale == mDrawScale)
    return;

  mWidth = width;
  mHeight = height;
  mDrawScale = scale;
  // The new size and scale must be in place first, since OnResize() handlers read them back.
  ForAllControls([](IControl& c) { c.OnResize(); });
  mFullRedraw = true;
  if (mWindowOpen)
  {
    ResizeBackBuffer();
    PlatformResize();
  }
  // The host's window is measured in pixels.
  mDelegate.EditorResizeFromUI(BackBufferWidth(), BackBufferHeight(), needsPlatformResize);
}

void IGraphics::SetScreenScale(float scale)
{
  if (!std::isfinite(scale) || scale <= 0.f || scale == mScreenScale)
    return;
  // Set before OnRescale(), so that bitmaps loaded again there are requested under the new scale.
  mScreenScale = scale;
  ForAllControls([](IControl& c) { c.OnRescale(); });
  mFullRedraw = true;
  if (mWindowOpen)
  {
    ResizeBackBuffer();
    PlatformResize();
  }
}

// ---- Controls

IControl* IGraphics::AttachControl(IControl* control, int ctrlTag, const char* group)
{
  if (!control)
    return nullptr;
  // The attachment comes before OnAttached(), which may already need the graphics object; the
  // corner resizer, for one, places itself there. From here the list owns the control and deletes
  // it.
  control->SetAttachment(this, ctrlTag, group);
  mControls.emplace_back(control);
  control->OnAttached();
  mFullRedraw = true;
  return control;
}

void IGraphics::AttachBackground(const char* fileName)
{
  auto* background = new IBitmapControl(0.f, 0.f, LoadBitmap(fileName, 1, false, 0), kNoParameter, EBlend::Default);
  background->SetAttachment(this, kNoTag, "");
  // The front of the list is drawn first and hit-tested last, so the background lies under
  // controls attached earlier. It also moves their indices in GetControl() up by one.
  mControls.emplace(mControls.begin(), background);
  background->OnAttached();
  mFullRedraw = true;
}

void IGraphics::AttachCornerResizer(EUIResizerMode mode, bool layoutOnResize, const IColor& color,
                                    const IColor& mouseOverColor, const IColor& dragColor, float size)
{
  AttachCornerResizer(new ICornerResizerControl(size, color, mouseOverColor, dragColor), mode, layoutOnResize);
}

void IGraphics::AttachCornerResizer(ICornerResizerControl* control, EUIResizerMode mode, bool layoutOnResize)
{
  // The old resizer is deleted below, so pointers to it are dropped first. The second half of the
  // test keeps two null pointers from counting as a match.
  if (mMouseCapture == mCornerResizer.get() && mMouseCapture)
    mMouseCapture = nullptr;
  if (mMouseOver == mCornerResizer.get() && mMouseOver)
    mMouseOver = nullptr;
  mCornerResizer.reset(control);
  mResizerMode = mode;
  mLayoutOnResize = layoutOnResize;
  if (control)
  {
    control->SetAttachment(this, kNoTag, "");
    control->OnAttached();
  }
  mFullRedraw = true;
}

void IGraphics::AttachBubbleControl(const IText& text) { AttachBubbleControl(new IBubbleControl(text)); }

void IGraphics::AttachBubbleControl(IBubbleControl* control)
{
  mBubble.reset(control);
  if (control)
  {
    control->SetAttachment(this, kNoTag, "");
    control->OnAttached();
  }
}

// Raw pointers into the controls are cleared before their targets go. The prompt and the bubble
// refer to controls in the list, so they are destroyed before it.
void IGraphics::RemoveAllControls()
{
  if (mCursorHidden)
    HideMouseCursor(false);
  mMouseCapture = nullptr;
  mMouseOver = nullptr;
  mTextEntry.reset();
  mBubble.reset();
  mCornerResizer.reset();
  mControls.clear();
  mFullRedraw = true;
}

IControl* IGraphics::GetControl(int idx) const
{
  return idx >= 0 && idx < NControls() ? mControls[static_cast<size_t>(idx)].get() : nullptr;
}

void IGraphics::ForAllControls(const std::function<void(IControl&)>& fn)
{
  for (auto& c : mControls)
    fn(*c);
  if (mCornerResizer)
    fn(*mCornerResizer);
  if (mBubble)
    fn(*mBubble);
}

void IGraphics::ForControlWithParam(int paramIdx, const std::function<void(IControl&)>& fn)
{
  // Negative indices mark unbound controls; without this test they would all match each other.
  if (paramIdx < 0)
    return;
  for (auto& c : mControls)
  {
    if (c->GetParamIdx() == paramIdx)
      fn(*c);
  }
}

// Peers take the value without running an action or sending it on, so the update cannot come back
// to the caller.
void IGraphics::UpdatePeers(IControl* caller)
{
  if (!caller || caller->GetParamIdx() < 0)
    return;
  const double value = caller->GetValue();
  for (auto& c : mControls)
  {
    if (c.get() != caller && c->GetParamIdx() == caller->GetParamIdx())
      c->SetValueFromUserInput(value);
  }
}

void IGraphics::ShowBubbleControl(IControl* caller, float x, float y, const char* text, EDirection dir,
                                  IRECT minimumContentBounds)
{
  if (mBubble)
    mBubble->Show(caller, x, y, text, dir, minimumContentBounds);
}

void IGraphics::CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds, const char* initial)
{
  // A prompt that is already open is replaced, and its text is dropped without reaching its
  // control.
  mTextEntry = std::make_unique<ITextEntryControl>(control, text, bounds, initial);
  mTextEntry->SetAttachment(this, kNoTag, "");
  mFullRedraw = true;
}

void IGraphics::ClearTextEntry()
{
  if (mTextEntry)
  {
    mTextEntry.reset();
    mFullRedraw = true;
  }
}

// ---- Frames

bool IGraphics::IsDirty() const
{
  if (mFullRedraw)
    return true;
  for (const auto& c : mControls)
  {
    if (c->IsDirty())
      return true;
  }
  return (mCornerResizer && mCornerResizer->IsDirty()) || (mBubble && mBubble->IsDirty()) ||
         (mTextEntry && mTextEntry->IsDirty());
}

void IGraphics::ResizeBackBuffer()
{
  const int w = BackBufferWidth();
  const int h = BackBufferHeight();
  // The surface is kept while its pixel size is unchanged, which lets Draw() call this for each
  // frame.
  if (mBackBuffer && cairo_image_surface_get_width(mBackBuffer) == w && cairo_image_surface_get_height(mBackBuffer) == h)
    return;
  if (mBackBuffer)
    cairo_surface_destroy(mBackBuffer);
  mBackBuffer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  mFullRedraw = true;
}

// Repaints everything from a transparent start rather than only the dirty controls, so overlapping
// and translucent controls blend correctly. Later layers cover earlier ones: the list in order,
// then the resizer, the prompt and the bubble. mContext exists only during this call, so drawing
// calls belong inside a control's Draw().
void IGraphics::Draw()
{
  ResizeBackBuffer();
  mContext = cairo_create(mBackBuffer);
  cairo_set_operator(mContext, CAIRO_OPERATOR_CLEAR);
  cairo_paint(mContext);
  cairo_set_operator(mContext, CAIRO_OPERATOR_OVER);
  // Maps logical units straight to pixels: draw scale 1.5 on a screen scale of 2 makes one unit 3
  // pixels.
  const double s = static_cast<double>(mDrawScale) * mScreenScale;
  cairo_scale(mContext, s, s);

  auto drawOne = [this](IControl& c) {
    if (!c.IsHidden())
    {
      cairo_save(mContext); // a control's clip ends with it
      c.Draw(*this);
      cairo_restore(mContext);
    }
    // Hidden controls are cleared as well; otherwise one of them would keep IsDirty() true and
    // force a redraw at each tick.
    c.ClearDirty();
  };
  for (auto& c : mControls)
    drawOne(*c);
  if (mCornerResizer)
    drawOne(*mCornerResizer);
  if (mTextEntry)
    drawOne(*mTextEntry);
  if (mBubble)
    drawOne(*mBubble);

  cairo_destroy(mContext);
  mContext = nullptr;
  // Cairo needs the flush before the surface's pixels are read by other means.
  cairo_surface_flush(mBackBuffer);
  mFullRedraw = false;
}

void IGraphics::OnTimer()
{
  const double now = GetTimeMs();
  // The result of Animate() is not used here, so a control that changes must mark itself dirty to
  // be drawn.
  ForAllControls([now](IControl& c) { c.Animate(now); });
  if (IsDirty())
  {
    Draw();
    PlatformPresent();
  }
}

double IGraphics::GetTimeMs() const
{
  // An installed clock replaces the steady clock, whose time does not jump when the system time is
  // set.
  if (mClock)
    return mClock();
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// ---- Input

void IGraphics::ToLogical(float& x, float& y) const
{
  x /= mDrawScale;
  y /= mDrawScale;
}

// Searches from the top down, the reverse of the drawing order, so the control seen at a point is
// the one that gets the input. The resizer comes first because it is drawn over the list.
IControl* IGraphics::GetMouseControl(float x, float y) const
{
  if (mCornerResizer && !mCornerResizer->IsHidden() && mCornerResizer->IsHit(x, y))
    return mCornerResizer.get();
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it)
  {
    if (!(*it)->IsHidden() && (*it)->IsHit(x, y))
      return it->get();
  }
  return nullptr;
}

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod)
{
  ToLogical(x, y);
  if (mTextEntry)
  {
    // A press inside the prompt is swallowed, so it does not reach the control underneath.
    if (mTextEntry->GetRECT().Contains(x, y))
      return;
    ClearTextEntry(); // a press elsewhere drops the prompt, as Escape does
  }
  IControl* control = GetMouseControl(x, y);
  // Capture is set before the handler runs and lasts until release, so drags and the release reach
  // this control even outside its rectangle. A press on empty space captures nothing.
  mMouseCapture = control;
  mLastX = x;
  mLastY = y;
  if (control)
    control->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod)
{
  ToLogical(x, y);
  IControl* control = mMouseCapture;
  if (control)
    control->OnMouseUp(x, y, mod);
  mMouseCapture = nullptr;
}

void IGraphics::OnMouseMove(float x, float y, const IMouseMod& mod)
{
  ToLogical(x, y);
  if (mMouseCapture)
  {
    // The step since the last event, in logical units: 10 window points at draw scale 2 arrive as
    // 5. While captured, the method returns before hover handling, so the hovered control does not
    // change during a drag.
    const float dX = x - mLastX;
    const float dY = y - mLastY;
    mLastX = x;
    mLastY = y;
    mMouseCapture->OnMouseDrag(x, y, dX, dY, mod);
    return;
  }
  if (mEnableMouseOver)
    SetMouseOver(GetMouseControl(x, y), x, y, mod);
}

void IGraphics::SetMouseOver(IControl* control, float x, float y, const IMouseMod& mod)
{
  if (control != mMouseOver)
  {
    // The old control is told of the exit before the new one hears of the entry, so two are not
    // highlighted at once.
    if (mMouseOver)
      mMouseOver->OnMouseOut();
    mMouseOver = control;
  }
  if (control)
    control->OnMouseOver(x, y, mod);
}

void IGraphics::OnMouseDblClick(float x, float y, const IMouseMod& mod)
{
  ToLogical(x, y);
  if (mTextEntry)
  {
    if (mTextEntry->GetRECT().Contains(x, y))
      return;
    ClearTextEntry();
  }
  if (IControl* control = GetMouseControl(x, y))
    control->OnMouseDblClick(x, y, mod);
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float delta)
{
  ToLogical(x, y);
  if (IControl* control = GetMouseControl(x, y))
    control->OnMouseWheel(x, y, mod, delta);
}

void IGraphics::OnMouseOut()
{
  if (mMouseOver)
  {
    mMouseOver->OnMouseOut();
    mMouseOver = nullptr;
  }
}

// While a prompt is open, each key counts as handled, even one that neither commits nor cancels.
// Without a prompt, false leaves the key to the caller.
bool IGraphics::OnKeyDown(const IKeyPress& key)
{
  if (!mTextEntry)
    return false;
  switch (mTextEntry->OnKey(key))
  {
    case ITextEntryControl::EResult::None: break;
    case ITextEntryControl::EResult::Cancel: ClearTextEntry(); break;
    case ITextEntryControl::EResult::Commit:
    {
      // The control and a copy of the text are taken out first, because ClearTextEntry() destroys
      // the object that holds them. Closing before the completion call also means a prompt opened
      // by that call stays open.
      IControl& caller = mTextEntry->GetCaller();
      const std::string text = mTextEntry->GetText();
      ClearTextEntry();
      caller.OnTextEntryCompletion(text.c_str());
      break;
    }
  }
  return true;
}

// ---- Window

bool IGraphics::OpenWindow(void* parent)
{
  if (mWindowOpen)
    return true;
  if (!PlatformOpen(parent))
    return false;
  // Set before SetScreenScale(), which touches the buffer and the window only when this flag is
  // set. The layout runs after the scale is known, so bitmaps are loaded for the right screen at
  // once.
  mWindowOpen = true;
  SetScreenScale(PlatformScreenScale());
  // Still needed here, since SetScreenScale() returns early when the scale has not changed.
  ResizeBackBuffer();
  mDelegate.LayoutUI(this);
  mFullRedraw = true;
  return true;
}

// Works on a window that did not open too: only the platform call depends on the flag. The
// controls are deleted here, and the next OpenWindow() builds them again through LayoutUI().
void IGraphics::CloseWindow()
{
  if (mWindowOpen)
    PlatformClose();
  mWindowOpen = false;
  RemoveAllControls();
  ClearCaches();
  if (mBackBuffer)
  {
    cairo_surface_destroy(mBackBuffer);
    // Cleared so that the destructor does not destroy the surface a second time.
    mBackBuffer = nullptr;
  }
}

} // namespace iplug::igraphics
