#pragma once
// Programme-like stereo test material from plain arithmetic only (no libm),
// so every architecture produces the same bits.

#include <cstdint>
#include <vector>

#include "tests/support/Noise.h"

struct StereoSignal
{
  std::vector<double> left, right, side;
};

// Recursive sine oscillator with literal coefficients.
class Oscillator
{
public:
  Oscillator(double twoCos, double sinStep) : c(twoCos), current(sinStep) {}
  double next()
  {
    const double out = current;
    const double following = c * current - previous;
    previous = current;
    current = following;
    return out;
  }

private:
  double c;
  double previous = 0.0;
  double current;
};

// Two partials and low-passed noise under a slow triangular swell (0.2 to 1),
// different on each channel; the side chain is a pulsing low tone.
inline StereoSignal MakeTestSignal(int frames, uint64_t seed = 0x5eed5eed1234ull)
{
  StereoSignal s;
  s.left.resize(frames);
  s.right.resize(frames);
  s.side.resize(frames);
  Oscillator low(1.999792673350785, 0.014398468777274444);  // 110 Hz at 48 kHz
  Oscillator mid(1.9739646707339134, 0.16082869667316294);  // 1234 Hz
  Oscillator bass(1.9999362420089395, 0.007984796477695006); // 61 Hz
  Oscillator high(1.832375914234272, 0.40074883310314097);   // 3150 Hz
  testsupport::Noise noiseL(seed), noiseR(seed ^ 0x9e3779b97f4a7c15ull);
  double lpL = 0.0, lpR = 0.0;
  for (int i = 0; i < frames; ++i)
  {
    const int phase = i % 24000;
    const double swell = 0.2 + 0.8 * (phase < 12000 ? phase : 24000 - phase) / 12000.0;
    lpL = 0.9 * lpL + 0.1 * noiseL.next();
    lpR = 0.9 * lpR + 0.1 * noiseR.next();
    const double a = low.next(), b = mid.next(), c = high.next();
    s.left[i] = swell * (0.45 * a + 0.2 * b + 0.5 * lpL);
    s.right[i] = swell * (0.35 * a + 0.1 * c + 0.5 * lpR);
    s.side[i] = (i % 9600 < 4800 ? 0.8 : 0.1) * bass.next();
  }
  return s;
}
