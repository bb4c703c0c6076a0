#pragma once
// The writing thread of a render: takes the aligned output from the render's output ring and
// writes it to the sink piece by piece, measuring its peak and, for a sink that clips, how many
// samples lie beyond full scale. A fault stops the whole render.

#include "host/files/AudioStream.h"
#include "host/render/SampleRing.h"

#include <string>
#include <vector>

namespace varnel::host {

class OutputDrain
{
public:
  static constexpr int64_t kChunkFrames = 8192;

  // `upstream` is aborted too when writing fails.
  OutputDrain(AudioSink& sink, SampleRing& ring, SampleRing& upstream);

  void Run();

  // After Run: the fault that stopped it (empty if none), the output's peak, clipped samples.
  const std::string& Error() const { return mError; }
  double Peak() const { return mPeak; }
  int64_t Clipped() const { return mClipped; }

private:
  AudioSink& mSink;
  SampleRing& mRing;
  SampleRing& mUpstream;
  std::vector<float> mInterleaved;
  std::vector<std::vector<float>> mPlanar;
  std::string mError;
  double mPeak = 0.0;
  int64_t mClipped = 0;
};

} // namespace varnel::host
