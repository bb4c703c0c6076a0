#include "host/render/Summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace varnel::host {

double PeakOf(const AudioBuffer& audio)
{
  double peak = 0.0;
  for (const auto& channel : audio.channels)
    for (const float s : channel)
      peak = std::max(peak, static_cast<double>(std::fabs(s)));
  return peak;
}

std::string FormatDbfs(double magnitude)
{
  if (!(magnitude > 0.0))
    return "-inf dBFS";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f dBFS", 20.0 * std::log10(magnitude));
  return text;
}

std::string FormatSummary(const RenderSummary& s)
{
  char meter[32] = "n/a";
  if (s.meter)
    std::snprintf(meter, sizeof meter, "%.3f", *s.meter);
  return std::to_string(s.frames) + " frames, latency " + std::to_string(s.latency) + " samples, peak in " +
         FormatDbfs(s.peakIn) + ", peak out " + FormatDbfs(s.peakOut) + ", meter " + meter;
}

} // namespace varnel::host
