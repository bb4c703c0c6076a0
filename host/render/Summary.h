#pragma once
// The one line a render ends with: frames, reported latency, peaks and the last meter reading.

#include "host/files/AudioBuffer.h"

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
};

double PeakOf(const AudioBuffer& audio);
// "-inf" for silence, else one decimal.
std::string FormatDbfs(double magnitude);
std::string FormatSummary(const RenderSummary& summary);

} // namespace varnel::host
