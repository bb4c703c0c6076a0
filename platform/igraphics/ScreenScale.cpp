#include "platform/igraphics/ScreenScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include <X11/Xlib.h>
#include <X11/Xresource.h>

namespace iplug::igraphics {
namespace {

constexpr double kBaseDpi = 96.0;

// A plain decimal number with nothing but blanks around it; the C locale's notation whatever
// locale the host has set.
bool ParseDpi(std::string_view text, double& dpi)
{
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, dpi);
  return !text.empty() && error == std::errc() && stop == end && std::isfinite(dpi) && dpi > 0.0;
}

} // namespace

float ScreenScaleFromResources(const char* resources)
{
  if (!resources)
    return 1.f;
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  if (!db)
    return 1.f;
  char* type = nullptr;
  XrmValue value {};
  double dpi = 0.0;
  const bool found = XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr &&
                     ParseDpi(std::string_view(value.addr, strnlen(value.addr, value.size)), dpi);
  XrmDestroyDatabase(db);
  if (!found)
    return 1.f;
  // Limited before rounding, so an absurd resource cannot overflow.
  const double scale = std::clamp(dpi / kBaseDpi, 1.0, static_cast<double>(kMaxImageScale));
  return static_cast<float>(std::lround(scale));
}

} // namespace iplug::igraphics
