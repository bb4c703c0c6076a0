#pragma once
// A control that shows one frame of a filmstrip for its value. Its rectangle is one frame at
// (x, y); a bitmap without frames gives an empty rectangle and draws nothing.

#include "platform/igraphics/IBitmap.h"
#include "platform/igraphics/IControl.h"

namespace iplug::igraphics {

class IBitmapControl : public IControl
{
public:
  IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx = kNoParameter, EBlend blend = EBlend::Default);

  void Draw(IGraphics& g) override;
  void OnRescale() override;

  const IBitmap& GetBitmap() const { return mBitmap; }
  // 0-based frame for the value: trunc((N - 1) v + 0.5), within 0..N-1.
  static int FrameForValue(int nFrames, double value);
  int GetFrame() const { return FrameForValue(mBitmap.N(), GetValue()); }

protected:
  IBitmap mBitmap;
  int mRequestedFrames;
  IBlend mBlend;
};

} // namespace iplug::igraphics
