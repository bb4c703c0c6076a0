/*
 * Walks a grid of sixteenth steps, mixes each hit or note into two silent channels, then scales
 * the whole clip to its peak level. Snare and hats draw from separate noise generators in the
 * order of their hits, so an added snare hit changes the noise of later snares but not of the
 * hats.
 */
#include "host/demo/DemoClip.h"

#include <algorithm>
#include <cmath>

namespace varnel::demo {
namespace {

constexpr int kStepsPerBar = 16;
constexpr double kPeak = 0.8912509381337456; // -1 dBFS

// One bar of sixteenth steps: k kick, s snare, h closed hat, o open hat, '.' rest.
constexpr const char* kKick = "k.....k.k.....k.";
constexpr const char* kSnare = "....s.......s..s";
constexpr const char* kHats = "h.h.h.h.h.h.h.o.";
// Bass: one note per eighth, in Hz (0 = rest); E1, G1, A1 and D2 around a minor riff.
constexpr double kBassLine[kDemoBars][8] = {
  { 41.20, 0, 41.20, 41.20, 49.00, 0, 55.00, 49.00 },
  { 41.20, 0, 41.20, 61.74, 55.00, 0, 49.00, 55.00 },
  { 41.20, 0, 41.20, 41.20, 49.00, 0, 55.00, 73.42 },
  { 36.71, 0, 36.71, 41.20, 49.00, 55.00, 49.00, 41.20 },
};

} // namespace

StereoBuffer MakeDemoClip()
{
  const double stepSeconds = 60.0 / kDemoBeatsPerMinute / 4.0;
  // At 120 beats per minute a step is 0.125 s, or 6000 frames; four bars take 384000 frames, and
  // the half second of tail makes 408000.
  const auto stepFrames = static_cast<int64_t>(std::lround(stepSeconds * kDemoSampleRate));
  const int64_t frames = stepFrames * kStepsPerBar * kDemoBars + kDemoSampleRate / 2; // room for the last ring-out

  StereoBuffer clip;
  clip.sampleRate = kDemoSampleRate;
  clip.left.assign(static_cast<size_t>(frames), 0.0);
  clip.right.assign(static_cast<size_t>(frames), 0.0);
  Noise snareNoise(0x5EED1234u);
  Noise hatNoise(0x0BADCAFEu);

  for (int bar = 0; bar < kDemoBars; ++bar)
  {
    for (int step = 0; step < kStepsPerBar; ++step)
    {
      const int64_t at = (bar * kStepsPerBar + step) * stepFrames;
      const double accent = step % 4 == 0 ? 1.0 : 0.75;
      if (kKick[step] == 'k')
        AddKick(clip, at, 0.9);
      // The snare on the last step is a soft one, 0.35 against 0.8, leading into the next bar.
      if (kSnare[step] == 's')
        AddSnare(clip, at, step == 15 ? 0.35 : 0.8, snareNoise);
      if (kHats[step] == 'h')
        AddHat(clip, at, 0.35 * accent, 0.03, hatNoise);
      else if (kHats[step] == 'o')
        AddHat(clip, at, 0.35, 0.18, hatNoise);
      // Each bass entry covers two steps, so step 6 reads entry 3. A note lasts 1.8 steps, 0.225
      // s, which leaves a short gap before the next eighth.
      if (step % 2 == 0 && kBassLine[bar][step / 2] > 0.0)
        AddBass(clip, at, 1.8 * stepSeconds, kBassLine[bar][step / 2], 0.5);
    }
  }

  double peak = 0.0;
  for (size_t i = 0; i < clip.left.size(); ++i)
    peak = std::max({ peak, std::fabs(clip.left[i]), std::fabs(clip.right[i]) });
  // One factor for both channels keeps the stereo balance; a silent clip keeps 1.0 and avoids a
  // division by zero.
  const double scale = peak > 0.0 ? kPeak / peak : 1.0;
  for (size_t i = 0; i < clip.left.size(); ++i)
  {
    clip.left[i] *= scale;
    clip.right[i] *= scale;
  }
  return clip;
}

} // namespace varnel::demo
