#pragma once
// The screen scale an X desktop announces: its Xft.dpi resource over 96, the way desktop
// toolkits read it, rounded to the nearest scale that bitmap variants are made for.

namespace iplug::igraphics {

// Bitmaps come in variants for the whole screen scales 1 to this.
inline constexpr int kMaxImageScale = 3;

// resources: the X server's resource text (XResourceManagerString), or null. Without a
// readable, positive Xft.dpi the scale is 1.
float ScreenScaleFromResources(const char* resources);

} // namespace iplug::igraphics
