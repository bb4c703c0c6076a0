/*
 * Turns mouse gestures into value changes. A press that starts a drag opens a host edit for a
 * linked parameter and the release closes it; the drag steps in between each add to the current
 * value.
 */
#include "platform/igraphics/IBKnobControl.h"

#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

IBKnobControl::IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx, EDirection direction, double gearing)
  : IBitmapControl(x, y, bitmap, paramIdx), mDirection(direction), mGearing(gearing)
{
}

void IBKnobControl::OnMouseDown(float, float, const IMouseMod& mod)
{
  // A right press opens the prompt and leaves mDragging false, so its drag and release do nothing
  // and no unmatched end reaches the host.
  if (mod.R)
  {
    PromptUserInput();
    return;
  }
  mDragging = true;
  if (GetParam())
    GetDelegate()->BeginInformHostOfParamChangeFromUI(mParamIdx);
  mGraphics->HideMouseCursor(true);
}

void IBKnobControl::OnMouseUp(float, float, const IMouseMod&)
{
  if (!mDragging)
    return;
  mDragging = false;
  mGraphics->HideMouseCursor(false);
  if (GetParam())
    GetDelegate()->EndInformHostOfParamChangeFromUI(mParamIdx);
}

void IBKnobControl::OnMouseDrag(float, float, float dX, float dY, const IMouseMod& mod)
{
  if (!mDragging)
    return;
  // Gearing is a divisor, so multiplying it makes the drag finer, whereas the wheel divides its
  // step.
  const double gearing = (mod.S || mod.C) ? mGearing * kFineFactor : mGearing;
  const bool vertical = mDirection == EDirection::Vertical;
  const double delta = vertical ? dY : dX;
  const double extent = vertical ? mRECT.H() : mRECT.W();
  if (delta == 0.0 || extent <= 0.0 || gearing <= 0.0)
    return;
  // Up and right increase; pointer movement downwards is positive dY.
  const double change = delta / (extent * gearing);
  SetValue(vertical ? GetValue() - change : GetValue() + change);
  SetDirty(true);
}

void IBKnobControl::OnMouseDblClick(float, float, const IMouseMod&) { PromptUserInput(); }

void IBKnobControl::OnMouseWheel(float, float, const IMouseMod& mod, float d)
{
  const double step = (mod.S || mod.C) ? kWheelStep / kFineFactor : kWheelStep;
  SetValue(GetValue() + d * step);
  SetDirty(true);
}

} // namespace iplug::igraphics
