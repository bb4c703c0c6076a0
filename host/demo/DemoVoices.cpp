/*
 * Computes each voice frame by frame from decaying envelopes and sums it into the buffer through
 * Add, so voices may overlap. Frames outside the buffer are dropped, which lets a voice ring past
 * the end. Nothing limits the sum; the caller scales it. Both channels need the same length,
 * because the bounds check looks at the left one.
 */
#include "host/demo/DemoVoices.h"

#include <algorithm>
#include <cmath>

namespace varnel::demo {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The two channel gains sum to 1: pan 0 gives 0.5 each, -0.2 gives 0.6 left and 0.4 right.
void Add(StereoBuffer& out, int64_t frame, double value, double pan) // pan -1 left .. 1 right
{
  if (frame < 0 || frame >= static_cast<int64_t>(out.left.size()))
    return;
  out.left[static_cast<size_t>(frame)] += value * (1.0 - pan) * 0.5;
  out.right[static_cast<size_t>(frame)] += value * (1.0 + pan) * 0.5;
}

} // namespace

void AddKick(StereoBuffer& out, int64_t start, double gain)
{
  const double fs = out.sampleRate;
  const int64_t length = static_cast<int64_t>(0.45 * fs);
  double phase = 0.0;
  for (int64_t i = 0; i < length; ++i)
  {
    const double t = i / fs;
    // The pitch falls from 155 Hz towards 45 Hz and is near 85 Hz after 35 ms.
    const double hz = 45.0 + 110.0 * std::exp(-t / 0.035);
    // The phase is accumulated because the frequency moves; sin(2 pi hz t) with a changing hz
    // would give a different sweep.
    phase += 2.0 * kPi * hz / fs;
    const double body = std::sin(phase) * std::exp(-t / 0.16);
    const double click = (t < 0.004 ? 1.0 - t / 0.004 : 0.0) * 0.6;
    Add(out, start + i, gain * (body + click), 0.0);
  }
}

void AddSnare(StereoBuffer& out, int64_t start, double gain, Noise& noise)
{
  const double fs = out.sampleRate;
  const int64_t length = static_cast<int64_t>(0.3 * fs);
  double previous = 0.0;
  for (int64_t i = 0; i < length; ++i)
  {
    const double t = i / fs;
    // One draw per frame, even for frames that Add drops, so the sequence does not depend on the
    // buffer's length.
    const double white = noise.Next();
    const double bright = white - 0.6 * previous; // tilts the noise towards the top
    previous = white;
    const double body = std::sin(2.0 * kPi * 190.0 * t) * std::exp(-t / 0.05);
    const double rattle = bright * std::exp(-t / 0.09);
    Add(out, start + i, gain * (0.7 * body + 0.5 * rattle), -0.2);
  }
}

void AddHat(StereoBuffer& out, int64_t start, double gain, double decaySeconds, Noise& noise)
{
  const double fs = out.sampleRate;
  // Six decay times bring the level to about 0.25 percent. A decay of 0.03 s runs 0.18 s; 0.18 s
  // would run 1.08 s and is cut to 1 s.
  const int64_t length = static_cast<int64_t>(std::min(1.0, 6.0 * decaySeconds) * fs);
  double previous = 0.0;
  for (int64_t i = 0; i < length; ++i)
  {
    const double t = i / fs;
    const double white = noise.Next();
    const double high = white - previous; // first difference: a crude high-pass
    previous = white;
    Add(out, start + i, gain * 0.5 * high * std::exp(-t / decaySeconds), 0.35);
  }
}

void AddBass(StereoBuffer& out, int64_t start, double seconds, double hz, double gain)
{
  const double fs = out.sampleRate;
  const int64_t length = static_cast<int64_t>(seconds * fs);
  // The smoothing factor of a one-pole low-pass at 400 Hz, about 0.051 at 48000 Hz.
  const double cutoff = 1.0 - std::exp(-2.0 * kPi * 400.0 / fs);
  double phase = 0.0;
  double lowPassed = 0.0;
  for (int64_t i = 0; i < length; ++i)
  {
    const double t = i / fs;
    phase += hz / fs;
    phase -= std::floor(phase);
    const double saw = 2.0 * phase - 1.0;
    lowPassed += cutoff * (saw - lowPassed);
    const double attack = std::min(1.0, t / 0.005);
    // Fades linearly over the last 20 ms, as the attack does over the first 5 ms, so that the note
    // neither starts nor ends with a jump.
    const double release = std::min(1.0, (seconds - t) / 0.02);
    Add(out, start + i, gain * lowPassed * attack * release * std::exp(-t / 0.4), 0.0);
  }
}

} // namespace varnel::demo
