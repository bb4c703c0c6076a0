/*
 * Forms the odd-tap sums of successive filter calls side by side, one call per lane. OddSums tries
 * the four-lane kernel and falls back to two lanes; both are the same Kernel template, which
 * leaves any remainder to OddSum. Each lane adds in OddSum's order, so the path taken changes
 * speed, not results.
 */
#include "dsp/HalfBandRun.h"

#include <cstring>

namespace halfband {
namespace {

// Lanes of doubles; every operation on them is the scalar operation lane by lane.
typedef double Lanes2 __attribute__((vector_size(2 * sizeof(double))));
typedef double Lanes4 __attribute__((vector_size(4 * sizeof(double))));

// By reference: lanes wider than the baseline registers are never passed by value.
template <class L>
inline void Load(const double* p, L& x)
{
  std::memcpy(&x, p, sizeof(x));
}

template <class L>
inline void AddPair(L& sum, const double* near, const double* far, double tap)
{
  L a, b;
  Load(near, a);
  Load(far, b);
  sum = sum + (a + b) * tap;
}

// Four registers of lanes at a time, so that four chains of additions overlap; then one.
template <class L>
inline void Kernel(const double* v, double* sums, int n)
{
  constexpr int kLanes = sizeof(L) / sizeof(double);
  const double* c = OSAA::coefficients;
  int i = 0;
  // With four lanes and n = 23, this loop takes calls 0 to 15, the next one 16 to 19, and the
  // scalar one 20 to 22.
  for (; i + 4 * kLanes <= n; i += 4 * kLanes)
  {
    const double* w0 = v + i;
    const double* w1 = w0 + kLanes;
    const double* w2 = w1 + kLanes;
    const double* w3 = w2 + kLanes;
    L a, b, s0, s1, s2, s3;
    Load(w0, a);
    Load(w0 - 63, b);
    s0 = (a + b) * c[1];
    Load(w1, a);
    Load(w1 - 63, b);
    s1 = (a + b) * c[1];
    Load(w2, a);
    Load(w2 - 63, b);
    s2 = (a + b) * c[1];
    Load(w3, a);
    Load(w3 - 63, b);
    s3 = (a + b) * c[1];
    for (int m = 1; m < 32; ++m)
    {
      // The two reads close in on each other: m = 1 takes w0[-1] and w0[-62] with tap 3, m = 31
      // takes w0[-31] and w0[-32] with tap 63.
      AddPair(s0, w0 - m, w0 + m - 63, c[2 * m + 1]);
      AddPair(s1, w1 - m, w1 + m - 63, c[2 * m + 1]);
      AddPair(s2, w2 - m, w2 + m - 63, c[2 * m + 1]);
      AddPair(s3, w3 - m, w3 + m - 63, c[2 * m + 1]);
    }
    // sums must not overlap v, since later blocks still read up to 63 values back.
    std::memcpy(sums + i, &s0, sizeof(s0));
    std::memcpy(sums + i + kLanes, &s1, sizeof(s1));
    std::memcpy(sums + i + 2 * kLanes, &s2, sizeof(s2));
    std::memcpy(sums + i + 3 * kLanes, &s3, sizeof(s3));
  }
  for (; i + kLanes <= n; i += kLanes)
  {
    const double* w = v + i;
    L a, b, s0;
    Load(w, a);
    Load(w - 63, b);
    s0 = (a + b) * c[1];
    for (int m = 1; m < 32; ++m)
      AddPair(s0, w - m, w + m - 63, c[2 * m + 1]);
    std::memcpy(sums + i, &s0, sizeof(s0));
  }
  for (; i < n; ++i)
    sums[i] = OddSum(v + i);
}

#if defined(__x86_64__)
// Names AVX2 but not FMA: a fused multiply-add rounds once, not twice, and could change the last
// bits.
__attribute__((target("avx2"))) void KernelAVX2(const double* v, double* sums, int n)
{
  Kernel<Lanes4>(v, sums, n);
}

// Asked once, at static initialisation; a call made before that finds false and takes the two-lane
// path.
const bool kHasAVX2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
#endif

} // namespace

void OddSumsBaseline(const double* v, double* sums, int n) { Kernel<Lanes2>(v, sums, n); }

bool OddSumsWide(const double* v, double* sums, int n)
{
#if defined(__x86_64__)
  if (kHasAVX2)
  {
    KernelAVX2(v, sums, n);
    return true;
  }
#endif
  (void)v, (void)sums, (void)n;
  return false;
}

void OddSums(const double* v, double* sums, int n)
{
  if (!OddSumsWide(v, sums, n))
    OddSumsBaseline(v, sums, n);
}

} // namespace halfband
