#pragma once

#include <cmath>

#include "dsp/DenormalOffset.h"

// 129-tap linear-phase half-band FIR of the 2x oversampling: one sample in,
// one filtered sample out per call, with a delay of 64 calls.
class OSAA
{
public:
  static constexpr int kTaps = 129;

  // Symmetric taps; the centre is 0.5 and every other even tap is zero.
  static constexpr double coefficients[kTaps] = {
    0.0, -0.000005, 0.0, 0.000012, 0.0, -0.000025, 0.0, 0.000045,
    0.0, -0.000075, 0.0, 0.000118, 0.0, -0.000180, 0.0, 0.000264,
    0.0, -0.000377, 0.0, 0.000524, 0.0, -0.000713, 0.0, 0.000954,
    0.0, -0.001255, 0.0, 0.001627, 0.0, -0.002082, 0.0, 0.002635,
    0.0, -0.003301, 0.0, 0.004099, 0.0, -0.005051, 0.0, 0.006187,
    0.0, -0.007542, 0.0, 0.009163, 0.0, -0.011119, 0.0, 0.013505,
    0.0, -0.016470, 0.0, 0.020254, 0.0, -0.025272, 0.0, 0.032309,
    0.0, -0.043056, 0.0, 0.061915, 0.0, -0.105047, 0.0, 0.317956,
    0.5, 0.317956, 0.0, -0.105047, 0.0, 0.061915, 0.0, -0.043056,
    0.0, 0.032309, 0.0, -0.025272, 0.0, 0.020254, 0.0, -0.016470,
    0.0, 0.013505, 0.0, -0.011119, 0.0, 0.009163, 0.0, -0.007542,
    0.0, 0.006187, 0.0, -0.005051, 0.0, 0.004099, 0.0, -0.003301,
    0.0, 0.002635, 0.0, -0.002082, 0.0, 0.001627, 0.0, -0.001255,
    0.0, 0.000954, 0.0, -0.000713, 0.0, 0.000524, 0.0, -0.000377,
    0.0, 0.000264, 0.0, -0.000180, 0.0, 0.000118, 0.0, -0.000075,
    0.0, 0.000045, 0.0, -0.000025, 0.0, 0.000012, 0.0, -0.000005,
    0.0,
  };

  // Adds this call's offset to x, forms the sum of the 65 symmetric terms
  // in increasing tap order as one running sum, and removes the offset again.
  double process(double x)
  {
    denormalOffset = -denormalOffset;
    pos = pos == 0 ? kTaps - 1 : pos - 1;
    const double v = x + denormalOffset;
    suspects += isSuspect(v) - isSuspect(ring[pos]);
    ring[pos] = v;
    ring[pos + kTaps] = v;
    const double* h = ring + pos;
    const double* c = coefficients;

    double sum;
    if (suspects == 0 && denormalOffset != 0.0)
    {
      // With every pair sum finite the zero taps add only signed zeros, which
      // leave a non-zero sum as it is; a zero sum loses its sign in the
      // subtraction of the (non-zero) offset. So they may be left out.
      sum = (h[1] + h[127]) * c[1];
#pragma GCC unroll 32
      for (int k = 3; k < 64; k += 2)
        sum = sum + (h[k] + h[128 - k]) * c[k];
    }
    else
    {
      // A non-finite or huge value is in the window: the zero taps may turn
      // it into NaN, so every term takes part.
      sum = (h[0] + h[128]) * c[0];
      for (int k = 1; k < 64; ++k)
        sum = sum + (h[k] + h[128 - k]) * c[k];
    }
    sum = sum + h[64] * c[64];
    return sum - denormalOffset;
  }

  // Zeros the history; the offset keeps alternating from where it was.
  void clearHistory()
  {
    for (double& v : ring)
      v = 0.0;
    suspects = 0;
  }

  double denormalOffset = kDenormalOffset;

private:
  // Values whose pair sums may overflow, and NaN and infinities.
  static int isSuspect(double v) { return !(std::fabs(v) < 0x1p1022); }

  // Each sample is stored twice, at ring[p] and ring[p + kTaps], so the
  // history is always the contiguous window ring[pos .. pos + 128], newest first.
  double ring[2 * kTaps] = {};
  int pos = 0;
  int suspects = 0; // suspect values inside the window
};
