#pragma once
// The one line a render ends with: frames, reported latency, peaks and the last meter reading,
// and where the levels went beyond full scale.

#include <cstdint>
#include <optional>
#include <string>

namespace varnel::host {

struct RenderSummary
{
  int64_t frames = 0;
  int latency = 0;
  double peakIn = 0.0;  // linear magnitude
  double peakOut = 0.0; // linear magnitude
  std::optional<double> meter; // last reading the plug-in handed to its editor, if it tells
  std::optional<int64_t> clipped; // samples beyond full scale, for an output that clips them
};

// "-inf" for silence, else one decimal.
std::string FormatDbfs(double magnitude);
std::string FormatSummary(const RenderSummary& summary);

} // namespace varnel::host
