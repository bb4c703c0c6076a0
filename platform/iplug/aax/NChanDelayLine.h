#pragma once
// The delay the wrapper puts on the audio under the host's master bypass, so that bypassed
// audio keeps the timing of the reported latency. Resizing allocates; processing does not.

#include <cstddef>
#include <vector>

namespace iplug {

class NChanDelayLine
{
public:
  explicit NChanDelayLine(int nChannels) : mBuffers(static_cast<size_t>(nChannels > 0 ? nChannels : 0)) {}

  // Sets the delay in samples (negative counts as 0) and clears the stored audio.
  void SetDelayTime(int delay);
  int GetDelayTime() const { return mDelay; }

  // outputs[c][i] = inputs[c] delayed by the delay time, for c below nChannels (at most the
  // channel count given at construction).
  void ProcessBlock(double** inputs, double** outputs, int nChannels, int nFrames)
  {
    if (nChannels > static_cast<int>(mBuffers.size()))
      nChannels = static_cast<int>(mBuffers.size());
    for (int c = 0; c < nChannels; ++c)
    {
      const double* in = inputs[c];
      double* out = outputs[c];
      if (mDelay == 0)
      {
        for (int i = 0; i < nFrames; ++i)
          out[i] = in[i];
        continue;
      }
      std::vector<double>& ring = mBuffers[static_cast<size_t>(c)];
      int pos = mPosition;
      for (int i = 0; i < nFrames; ++i)
      {
        const double x = in[i]; // read first: inputs and outputs may be the same buffer
        out[i] = ring[static_cast<size_t>(pos)];
        ring[static_cast<size_t>(pos)] = x;
        if (++pos == mDelay)
          pos = 0;
      }
    }
    if (mDelay > 0 && nFrames > 0)
      mPosition = static_cast<int>((static_cast<long long>(mPosition) + nFrames) % mDelay);
  }

private:
  std::vector<std::vector<double>> mBuffers;
  int mDelay = 0;
  int mPosition = 0;
};

} // namespace iplug
