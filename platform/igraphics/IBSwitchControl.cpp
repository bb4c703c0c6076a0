/*
 * Steps the value by one frame per press, as a complete host edit when a parameter is linked.
 */
#include "platform/igraphics/IBSwitchControl.h"

#include "platform/igraphics/IGEditorDelegate.h"
#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {

IBSwitchControl::IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx)
  : IBitmapControl(x, y, bitmap, paramIdx)
{
}

void IBSwitchControl::OnMouseDown(float, float, const IMouseMod&)
{
  const int n = mBitmap.N();
  // Four frames give steps of 1/3: 0, 1/3, 2/3, 1, then back to 0. With one frame or none the
  // value alternates between 0 and 1.
  const double step = n > 1 ? 1.0 / (n - 1) : 1.0;
  double v = GetValue() + step;
  // The tolerance keeps rounding in the steps from skipping the last frame.
  if (v > 1.001)
    v = 0.0;
  // Tested once, so begin and end stay paired around SetValue.
  const bool informHost = GetParam() != nullptr;
  if (informHost)
    GetDelegate()->BeginInformHostOfParamChangeFromUI(mParamIdx);
  SetValue(v);
  SetDirty(true);
  if (informHost)
    GetDelegate()->EndInformHostOfParamChangeFromUI(mParamIdx);
}

void IBSwitchControl::OnMouseDblClick(float, float, const IMouseMod&) { PromptUserInput(); }

} // namespace iplug::igraphics
