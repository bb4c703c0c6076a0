#pragma once
// A filmstrip knob: dragging along its direction or turning the wheel changes its value;
// Shift or Control gives ten times finer steps. The pointer is hidden while dragging.

#include "platform/igraphics/IBitmapControl.h"

namespace iplug::igraphics {

class IBKnobControl : public IBitmapControl
{
public:
  IBKnobControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter,
                EDirection direction = EDirection::Vertical, double gearing = 4.0);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;

  static constexpr double kFineFactor = 10.0;
  static constexpr double kWheelStep = 0.01;

private:
  EDirection mDirection;
  double mGearing;
  bool mDragging = false;
};

} // namespace iplug::igraphics
