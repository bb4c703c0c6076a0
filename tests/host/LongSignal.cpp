/*
 * Synthesises a stereo file chunk by chunk, reusing one buffer of 65536 frames, so the memory
 * needed does not depend on the length asked for. The left channel carries decaying bursts and the
 * right a quiet steady sine.
 */
#include "tests/host/LongSignal.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace varnel::host::test {

void WriteLongSignal(const std::string& path, int64_t frames, int format, int sampleRate)
{
  constexpr double kPi = 3.14159265358979323846;
  constexpr int64_t kChunk = 65536;
  SF_INFO info {};
  info.samplerate = sampleRate;
  info.channels = 2;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file)
    throw std::runtime_error("cannot write " + path);
  std::vector<float> interleaved(static_cast<size_t>(kChunk * 2));
  for (int64_t start = 0; start < frames; start += kChunk)
  {
    const int64_t n = std::min(kChunk, frames - start);
    for (int64_t i = 0; i < n; ++i)
    {
      // Time counts from the start of the file, not of the chunk, so neither the sines nor the
      // burst envelope jump at a chunk boundary.
      const double t = static_cast<double>(start + i) / sampleRate;
      const double burst = std::exp(-std::fmod(t, 0.1) / 0.02);
      interleaved[static_cast<size_t>(2 * i)] = static_cast<float>(0.7 * burst * std::sin(2 * kPi * 220.0 * t));
      interleaved[static_cast<size_t>(2 * i + 1)] = static_cast<float>(0.1 * std::sin(2 * kPi * 55.0 * t));
    }
    sf_writef_float(file, interleaved.data(), n);
  }
  sf_close(file);
}

} // namespace varnel::host::test
