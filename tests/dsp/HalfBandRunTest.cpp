#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "dsp/HalfBandRun.h"
#include "dsp/OSAA.h"

namespace {

uint64_t bitsOf(double v)
{
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The odd-tap sum is what the filter adds before its centre tap: rebuilt from a filter's
// window, it gives the filter's own result bit for bit.
TEST(HalfBandRun, OddSumIsTheFiltersSum)
{
  OSAA f;
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> audio(-1.5, 1.5);
  for (int n = 0; n < 20000; ++n)
  {
    const double x = n % 2 ? 0.0 : audio(rng); // zero-stuffed, as the effect's up-sampler
    const double result = f.process(x);
    // v[-m] at distance 2m + 1 and v[m - 63] at distance 127 - 2m.
    double window[64];
    for (int m = 0; m < 32; ++m)
    {
      window[63 - m] = f.history(2 * m + 1);
      window[m] = f.history(127 - 2 * m);
    }
    const double rebuilt = (halfband::OddSum(window + 63) + f.history(64) * OSAA::coefficients[64]) - f.denormalOffset();
    ASSERT_EQ(bitsOf(rebuilt), bitsOf(result)) << n;
  }
}

// Both register widths give the one-call sums bit for bit, for every run length (whole
// groups of lanes and the rest), over audio, signed zeros, subnormals and huge values.
TEST(HalfBandRun, LanesGiveTheOneCallSums)
{
  std::mt19937_64 rng(12);
  std::uniform_real_distribution<double> audio(-2.0, 2.0);
  const double specials[] = {-0.0, 0.0, 1e-15, -1e-15, std::numeric_limits<double>::denorm_min(), 1e290, -3e291};
  for (int n = 0; n <= 37; ++n)
  {
    std::vector<double> values(63 + n);
    for (size_t k = 0; k < values.size(); ++k)
      values[k] = rng() % 5 == 0 ? specials[rng() % std::size(specials)] : audio(rng);
    const double* v = values.data() + 63;
    std::vector<double> baseline(n), widest(n), wide(n);
    halfband::OddSumsBaseline(v, baseline.data(), n);
    halfband::OddSums(v, widest.data(), n);
    const bool hasWide = halfband::OddSumsWide(v, wide.data(), n);
    for (int i = 0; i < n; ++i)
    {
      const uint64_t expected = bitsOf(halfband::OddSum(v + i));
      ASSERT_EQ(bitsOf(baseline[i]), expected) << "run " << n << ", call " << i;
      ASSERT_EQ(bitsOf(widest[i]), expected) << "run " << n << ", call " << i;
      if (hasWide)
      {
        ASSERT_EQ(bitsOf(wide[i]), expected) << "run " << n << ", call " << i;
      }
    }
  }
}

} // namespace
