/*
 * Builds one line from a fixed part, then appends a clause for each level that went beyond full
 * scale.
 */
#include "host/render/Summary.h"

#include <cmath>
#include <cstdio>

namespace varnel::host {

std::string FormatDbfs(double magnitude)
{
  // The negated test also catches NaN, and keeps zero away from the logarithm.
  if (!(magnitude > 0.0))
    return "-inf dBFS";
  char text[32];
  // A magnitude of 0.5 prints as "-6.0 dBFS".
  std::snprintf(text, sizeof text, "%.1f dBFS", 20.0 * std::log10(magnitude));
  return text;
}

std::string FormatSummary(const RenderSummary& s)
{
  char meter[32] = "n/a";
  if (s.meter)
    std::snprintf(meter, sizeof meter, "%.3f", *s.meter);
  std::string line = std::to_string(s.frames) + " frames, latency " + std::to_string(s.latency) +
                     " samples, peak in " + FormatDbfs(s.peakIn) + ", peak out " + FormatDbfs(s.peakOut) +
                     ", meter " + meter;
  if (s.peakIn > 1.0)
    line += "; the input peaks above full scale";
  // A missing count and a count of zero both add nothing.
  if (s.clipped && *s.clipped > 0)
    line += "; " + std::to_string(*s.clipped) + (*s.clipped == 1 ? " sample" : " samples") +
            " clipped at full scale in the output";
  return line;
}

} // namespace varnel::host
