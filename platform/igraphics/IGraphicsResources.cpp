// Finding, decoding and caching the editor's bitmaps and fonts.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/igraphics/IGraphics.h"
#include "platform/igraphics/LocateResource.h"
#include "platform/igraphics/ScreenScale.h"

namespace iplug::igraphics {

// Resolves resource names to files and keeps the decoded images and font faces in maps for reuse.
// A bitmap request settles on a target scale, looks in the cache, searches for the best file
// available, and decodes only if that file's scale is not cached either. A fractional screen scale
// rounds up, so 1.25 asks for 2x images.
int IGraphics::TargetScale(int requested) const
{
  // 0 stands for the screen's backing scale rounded up.
  return requested > 0 ? requested : std::max(1, static_cast<int>(std::ceil(mScreenScale)));
}

bool IGraphics::LoadFont(const char* fontID, const char* fileName)
{
  if (!fontID || !*fontID)
    return false;
  std::string path;
  if (!iplug::LocateResource(fileName, "ttf", path, GetBundleID(), nullptr, GetSharedResourcesSubPath()))
    return false;
  FontFace face;
  if (!face.Load(path))
    return false;
  // Stored only after a successful load, so a failed attempt leaves an earlier face under this ID
  // in place.
  mFonts[fontID] = std::move(face);
  return true;
}

bool IGraphics::HasFont(const char* fontID) const { return fontID && mFonts.count(fontID) > 0; }

bool IGraphics::SearchImageResource(const char* name, const char* type, std::string& result, int targetScale, int& sourceScale)
{
  if (!name || !*name)
    return false;
  const int target = TargetScale(targetScale);
  std::string stem, dotExt;
  iplug::SplitFileName(name, stem, dotExt);

  auto tryScale = [&](int s) {
    std::string fileName = name;
    if (s != 1)
    {
      char buffer[4096];
      std::snprintf(buffer, sizeof(buffer), "%s@%dx%s", stem.c_str(), s, dotExt.c_str());
      fileName = buffer;
    }
    if (!iplug::LocateResource(fileName.c_str(), type, result, GetBundleID(), nullptr, GetSharedResourcesSubPath()))
      return false;
    sourceScale = s;
    return true;
  };

  if (tryScale(target))
    return true;
  // Larger variants come first, so an image is preferably reduced instead of enlarged. A target
  // above the maximum, such as 4, has been tried once already and then falls back through this
  // list.
  for (int s = kMaxImageScale; s >= 1; --s)
  {
    if (s != target && tryScale(s))
      return true;
  }
  return false;
}

IBitmap IGraphics::LoadBitmap(const char* name, int nStates, bool framesAreHorizontal, int targetScale)
{
  if (!name || !*name)
    return IBitmap();
  std::string stem, dotExt;
  iplug::SplitFileName(name, stem, dotExt);
  const std::string type = dotExt.empty() ? std::string() : dotExt.substr(1);
  const int target = TargetScale(targetScale);

  auto cached = [&](int s) -> std::shared_ptr<APIBitmap> {
    const auto it = mBitmapCache.find(std::string(name) + "@" + std::to_string(s));
    return it == mBitmapCache.end() ? nullptr : it->second;
  };

  std::shared_ptr<APIBitmap> image = cached(target);
  if (!image)
  {
    std::string path;
    int sourceScale = 1;
    if (!SearchImageResource(name, type.c_str(), path, targetScale, sourceScale))
      return IBitmap(nullptr, nStates, framesAreHorizontal, name);
    // The search may settle on another scale than the target. If only the 1x file exists, a
    // request for 2x misses above but finds the image decoded earlier here.
    image = cached(sourceScale);
    if (!image)
    {
      image = DecodeImageFile(path, sourceScale);
      if (!image)
      {
        std::fprintf(stderr, "cannot decode image %s\n", path.c_str());
        return IBitmap(nullptr, nStates, framesAreHorizontal, name);
      }
      // Keyed by the scale of the file found, not the one requested, so different targets share
      // one decoded image. Failures are not cached, and a later call tries again.
      mBitmapCache[std::string(name) + "@" + std::to_string(sourceScale)] = image;
    }
  }
  return IBitmap(std::move(image), nStates, framesAreHorizontal, name);
}

void IGraphics::ClearCaches()
{
  mBitmapCache.clear();
  mFonts.clear();
  mFallbackFont.Reset();
  // Lets the next text without a registered font try the fallback files again; registered fonts
  // come back only through LoadFont.
  mFallbackFontTried = false;
}

} // namespace iplug::igraphics
