/*
 * Moves frames from the ring to the sink in pieces of at most 8192, interleaving them and updating
 * the peak and the over-range count on the way. A ring that is closed and empty leads to Finish;
 * an aborted one returns without it.
 */
#include "host/render/OutputDrain.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace varnel::host {

OutputDrain::OutputDrain(AudioSink& sink, SampleRing& ring, SampleRing& upstream)
    : mSink(sink), mRing(ring), mUpstream(upstream),
      mInterleaved(static_cast<size_t>(kChunkFrames * ring.Channels())),
      mPlanar(static_cast<size_t>(ring.Channels()), std::vector<float>(static_cast<size_t>(kChunkFrames)))
{
}

void OutputDrain::Run()
{
  const int channels = mRing.Channels();
  std::vector<float*> planes;
  for (auto& plane : mPlanar)
    planes.push_back(plane.data());
  try
  {
    for (;;)
    {
      const int64_t available = mRing.WaitForData(kChunkFrames);
      if (available < 0)
        return;
      if (available == 0)
        break;
      const int64_t n = std::min(available, kChunkFrames);
      mRing.Read(planes.data(), n);
      for (int c = 0; c < channels; ++c)
        for (int64_t i = 0; i < n; ++i)
        {
          const float s = mPlanar[c][static_cast<size_t>(i)];
          const double magnitude = std::fabs(s);
          mPeak = std::max(mPeak, magnitude);
          mClipped += magnitude > 1.0;
          // With 2 channels, frame 3 of channel 1 lands at 3 * 2 + 1 = 7.
          mInterleaved[static_cast<size_t>(i * channels + c)] = s;
        }
      mSink.Write(mInterleaved.data(), n);
    }
    mSink.Finish();
  }
  catch (const std::exception& e)
  {
    mError = e.what();
    // Wakes threads waiting on either ring, which would otherwise wait for a drain that has
    // stopped.
    mRing.Abort();
    mUpstream.Abort();
  }
}

} // namespace varnel::host
