#pragma once
// The half-band filter's odd-tap sums for a run of calls whose stored values are all known in
// advance, several calls side by side in the lanes of vector registers. Each lane forms its
// sum in the filter's own order, so every result has the bits of the one-call form.

#include "dsp/OSAA.h"

namespace halfband {

// What OSAA::output() adds before the centre tap, for the call whose values at the distances
// 2m + 1 and 127 - 2m are v[-m] and v[m - 63]: the 32 odd-tap terms in increasing tap order.
inline double OddSum(const double* v)
{
  const double* c = OSAA::coefficients;
  double sum = (v[0] + v[-63]) * c[1];
  for (int m = 1; m < 32; ++m)
    sum = sum + (v[-m] + v[m - 63]) * c[2 * m + 1];
  return sum;
}

// sums[i] = OddSum(v + i) for i in [0, n); v must be readable from v[-63]. Uses the widest
// registers the processor has.
void OddSums(const double* v, double* sums, int n);

// The same with two lanes per register, as every x86-64 and arm64 processor has them.
void OddSumsBaseline(const double* v, double* sums, int n);

// The same with four lanes per register where the processor has AVX2; false elsewhere,
// and then nothing is written.
bool OddSumsWide(const double* v, double* sums, int n);

} // namespace halfband
