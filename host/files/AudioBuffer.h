#pragma once
// Audio as the host holds it: planar single-precision channels plus the file format
// it came from, so that the output can be written back in the same format.

#include <cstdint>
#include <vector>

namespace varnel::host {

struct AudioBuffer
{
  int sampleRate = 0;
  int fileFormat = 0; // libsndfile's SF_FORMAT_* word of the source file
  std::vector<std::vector<float>> channels;

  int NumChannels() const { return static_cast<int>(channels.size()); }
  int64_t NumFrames() const { return channels.empty() ? 0 : static_cast<int64_t>(channels[0].size()); }
};

} // namespace varnel::host
