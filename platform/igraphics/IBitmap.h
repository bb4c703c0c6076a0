#pragma once
// A filmstrip handle: the shared image, its frame count and direction, and its size in 1x units
// (pixels divided by the scale of the variant found). A missing file gives a bitmap without frames.

#include <algorithm>
#include <memory>
#include <string>

#include "platform/igraphics/APIBitmap.h"

namespace iplug::igraphics {

class IBitmap
{
public:
  IBitmap() = default;
  IBitmap(std::shared_ptr<APIBitmap> image, int nFrames, bool framesAreHorizontal, const std::string& name)
    : mImage(std::move(image)), mFrames(mImage ? std::max(nFrames, 1) : 0), mFramesAreHorizontal(framesAreHorizontal), mName(name)
  {
    if (mImage)
    {
      mW = mImage->PixelWidth() / mImage->GetScale();
      mH = mImage->PixelHeight() / mImage->GetScale();
    }
  }

  // Whole image, 1x units.
  int W() const { return mW; }
  int H() const { return mH; }
  // One frame, 1x units, integer division as the strip is cut.
  int FW() const { return mFrames > 0 && mFramesAreHorizontal ? mW / mFrames : mW; }
  int FH() const { return mFrames > 0 && !mFramesAreHorizontal ? mH / mFrames : mH; }
  int N() const { return mFrames; }
  bool GetFramesAreHorizontal() const { return mFramesAreHorizontal; }
  bool IsValid() const { return mImage != nullptr; }
  const APIBitmap* GetAPIBitmap() const { return mImage.get(); }
  const std::string& GetResourceName() const { return mName; }
  int GetDrawScale() const { return mImage ? mImage->GetScale() : 1; }

private:
  std::shared_ptr<APIBitmap> mImage;
  int mFrames = 0;
  bool mFramesAreHorizontal = false;
  int mW = 0;
  int mH = 0;
  std::string mName;
};

} // namespace iplug::igraphics
