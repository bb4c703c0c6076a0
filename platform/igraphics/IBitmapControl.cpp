/*
 * Picks the frame of a filmstrip that matches the control's value and draws it at the control's
 * rectangle, and loads the strip again when the screen scale changes.
 */
#include "platform/igraphics/IBitmapControl.h"

#include <algorithm>

#include "platform/igraphics/IGraphics.h"

namespace iplug::igraphics {
namespace {
IRECT FrameRect(float x, float y, const IBitmap& bitmap)
{
  if (bitmap.N() == 0)
    return {x, y, x, y};
  return {x, y, x + static_cast<float>(bitmap.FW()), y + static_cast<float>(bitmap.FH())};
}
} // namespace

IBitmapControl::IBitmapControl(float x, float y, const IBitmap& bitmap, int paramIdx, EBlend blend)
  : IControl(FrameRect(x, y, bitmap), paramIdx), mBitmap(bitmap), mRequestedFrames(std::max(bitmap.N(), 1)), mBlend(blend)
{
}

int IBitmapControl::FrameForValue(int nFrames, double value)
{
  // Zero or one frame gives index 0. Otherwise values round to the nearest frame: with 5 frames,
  // 0.4 gives 4 * 0.4 + 0.5 = 2.1, so frame 2.
  if (nFrames <= 1)
    return 0;
  return std::clamp(static_cast<int>((nFrames - 1) * ClampValue(value) + 0.5), 0, nFrames - 1);
}

void IBitmapControl::Draw(IGraphics& g)
{
  if (mBitmap.N() == 0)
    return;
  g.DrawBitmap(mBitmap, mRECT, GetFrame(), &mBlend);
}

void IBitmapControl::OnRescale()
{
  if (!mGraphics || mBitmap.GetResourceName().empty())
    return;
  // Asks for the stored count because N() is 0 after a failed load.
  mBitmap = mGraphics->LoadBitmap(mBitmap.GetResourceName().c_str(), mRequestedFrames, mBitmap.GetFramesAreHorizontal(), 0);
  SetDirty(false);
}

} // namespace iplug::igraphics
