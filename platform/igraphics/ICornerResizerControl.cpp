/*
 * Turns drags on the corner square into calls of IGraphics::Resize(). Positions arrive in logical
 * units, which change meaning as the draw scale changes, so the drag is worked out in window
 * points. Resize() calls back OnResize(), which moves the square to the new corner while the drag
 * is still running.
 */
#include "platform/igraphics/ICornerResizerControl.h"

#include <algorithm>

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

ICornerResizerControl::ICornerResizerControl(float size, const IColor& color, const IColor& mouseOverColor, const IColor& dragColor)
  : IControl(IRECT()), mSize(size), mColor(color), mMouseOverColor(mouseOverColor), mDragColor(dragColor)
{
}

void ICornerResizerControl::OnResize()
{
  if (!mGraphics)
    return;
  // The square keeps its size in the window, so in logical units it shrinks as the view grows.
  const float side = mSize / mGraphics->GetDrawScale();
  const float w = static_cast<float>(mGraphics->Width());
  const float h = static_cast<float>(mGraphics->Height());
  SetRECT(IRECT(w - side, h - side, w, h));
}

const IColor& ICornerResizerControl::GetCurrentColor() const
{
  if (mDragging)
    return mDragColor;
  return mMouseIsOver ? mMouseOverColor : mColor;
}

void ICornerResizerControl::Draw(IGraphics& g)
{
  g.FillTriangle(GetCurrentColor(), mRECT.R, mRECT.T, mRECT.R, mRECT.B, mRECT.L, mRECT.B);
}

void ICornerResizerControl::OnMouseDown(float x, float y, const IMouseMod&)
{
  // The caller divided the position by this same scale, so multiplying gives back window points,
  // which stay comparable throughout the drag.
  const float scale = mGraphics->GetDrawScale();
  mDragging = true;
  mStartScale = scale;
  mStartX = x * scale;
  mStartY = y * scale;
  SetDirty(false);
}

void ICornerResizerControl::OnMouseUp(float, float, const IMouseMod&)
{
  mDragging = false;
  SetDirty(false);
}

void ICornerResizerControl::OnMouseDrag(float x, float y, float, float, const IMouseMod&)
{
  if (!mDragging)
    return;
  const float scale = mGraphics->GetDrawScale();
  const float wx = x * scale;
  const float wy = y * scale;
  if (mGraphics->GetResizerMode() == EUIResizerMode::Scale)
  {
    // A press on or beyond the top or left edge gives no usable ratio and would divide by zero.
    if (mStartX <= 0.f || mStartY <= 0.f)
      return;
    // The smaller ratio keeps the view within the pointer on both axes. Pressed at (500, 400) with
    // scale 1 and dragged to (750, 480), the ratios are 1.5 and 1.2, so the scale becomes 1.2,
    // before Resize() limits it.
    const float newScale = mStartScale * std::min(wx / mStartX, wy / mStartY);
    mGraphics->Resize(mGraphics->Width(), mGraphics->Height(), newScale);
  }
  else
  {
    mGraphics->Resize(static_cast<int>(wx / scale), static_cast<int>(wy / scale), scale);
  }
}

void ICornerResizerControl::OnMouseDblClick(float, float, const IMouseMod&)
{
  mGraphics->Resize(mGraphics->GetCreatedWidth(), mGraphics->GetCreatedHeight(), mGraphics->GetCreatedScale());
}

} // namespace iplug::igraphics
