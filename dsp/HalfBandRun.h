#pragma once
// The half-band filter's odd-tap sums for a run of calls whose stored values are all known in
// advance, several calls side by side in the lanes of vector registers. Each lane forms its
// sum in the filter's own order, so every result has the bits of the one-call form.

#include <cstring>

#include "dsp/OSAA.h"

namespace halfband {

// Two doubles: one SSE2 register on x86-64, one NEON register on arm64.
typedef double Lanes __attribute__((vector_size(2 * sizeof(double))));

inline Lanes Load(const double* p)
{
  Lanes x;
  std::memcpy(&x, p, sizeof(x));
  return x;
}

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

// sums[i] = OddSum(v + i) for i in [0, n); v must be readable from v[-63]. Four calls at a
// time, in two registers, so that two chains of additions overlap.
inline void OddSums(const double* v, double* sums, int n)
{
  const double* c = OSAA::coefficients;
  int i = 0;
  for (; i + 4 <= n; i += 4)
  {
    const double* w = v + i;
    Lanes s0 = (Load(w) + Load(w - 63)) * c[1];
    Lanes s1 = (Load(w + 2) + Load(w - 61)) * c[1];
#pragma GCC unroll 8
    for (int m = 1; m < 32; ++m)
    {
      s0 = s0 + (Load(w - m) + Load(w + m - 63)) * c[2 * m + 1];
      s1 = s1 + (Load(w + 2 - m) + Load(w + m - 61)) * c[2 * m + 1];
    }
    std::memcpy(sums + i, &s0, sizeof(s0));
    std::memcpy(sums + i + 2, &s1, sizeof(s1));
  }
  for (; i < n; ++i)
    sums[i] = OddSum(v + i);
}

} // namespace halfband
