#pragma once

#include "dsp/DenormalOffset.h"
#include "dsp/OSAA.h"

// The half-band filter in its plain form: a shift register moving every
// value on each call and all 65 terms summed. The fast filter must match it
// bit for bit; the benchmark measures it as the baseline.
struct ReferenceOSAA
{
  double denormalOffset = kDenormalOffset;
  double history[OSAA::kTaps] = {};

  double process(double x)
  {
    const double* c = OSAA::coefficients;
    denormalOffset = -denormalOffset;
    for (int k = OSAA::kTaps - 1; k >= 1; --k)
      history[k] = history[k - 1];
    history[0] = x + denormalOffset;
    double sum = (history[0] + history[128]) * c[0];
    for (int k = 1; k < 64; ++k)
      sum = sum + (history[k] + history[128 - k]) * c[k];
    sum = sum + history[64] * c[64];
    return sum - denormalOffset;
  }

  void clearHistory()
  {
    for (double& v : history)
      v = 0.0;
  }
};
