#pragma once
// A filmstrip switch: each press, of any button, steps to the next frame and wraps to the first
// after the last.

#include "platform/igraphics/IBitmapControl.h"

namespace iplug::igraphics {

class IBSwitchControl : public IBitmapControl
{
public:
  IBSwitchControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
};

} // namespace iplug::igraphics
