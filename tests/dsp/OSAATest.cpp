#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "dsp/OSAA.h"
#include "tests/dsp/ReferenceOSAA.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

uint64_t bitsOf(double v)
{
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

TEST(OSAA, Taps)
{
  const double* c = OSAA::coefficients;
  double oddSum = 0.0, all = 0.0;
  for (int k = 0; k < OSAA::kTaps; ++k)
  {
    EXPECT_EQ(c[k], c[128 - k]) << k;
    if (k % 2 == 0 && k != 64)
    {
      EXPECT_EQ(c[k], 0.0) << k;
    }
    if (k % 2 == 1 && k < 64)
      oddSum += c[k];
    all += c[k];
  }
  EXPECT_EQ(c[64], 0.5);
  EXPECT_EQ(c[63], 0.317956);
  EXPECT_EQ(c[1], -0.000005);
  EXPECT_NEAR(oddSum, 0.249997, 1e-12);
  EXPECT_NEAR(all, 0.999994, 1e-12);
}

TEST(OSAA, ZeroInputLeavesTheOffsetResidue)
{
  OSAA f;
  EXPECT_EQ(f.process(0.0), 1e-15);
  EXPECT_NEAR(f.process(0.0), -9.99995e-16, 1e-21);
  EXPECT_NEAR(f.process(0.0), 9.99995e-16, 1e-21);
  double previous = 0.0;
  for (int n = 3; n < 1000; ++n)
  {
    const double y = f.process(0.0);
    ASSERT_NE(y, 0.0) << n;
    if (n >= 128)
    {
      ASSERT_NEAR(std::fabs(y), 9.99994e-16, 1e-21) << n;
      ASSERT_NE(std::signbit(y), std::signbit(previous)) << n;
    }
    previous = y;
  }
}

TEST(OSAA, ImpulseGivesTheTaps)
{
  OSAA f;
  for (int n = 0; n < 300; ++n)
  {
    const double y = f.process(n == 0 ? 1.0 : 0.0);
    if (n < OSAA::kTaps)
    {
      ASSERT_NEAR(y, OSAA::coefficients[n], 2e-15) << n;
    }
    else
    {
      ASSERT_NEAR(std::fabs(y), 9.99994e-16, 1e-21) << n;
    }
  }
}

TEST(OSAA, ConstantAndZeroStuffedInput)
{
  OSAA constant, stuffed;
  for (int n = 0; n < 400; ++n)
  {
    const double y = constant.process(1.0);
    const double z = stuffed.process(n % 2 == 0 ? 1.0 : 0.0);
    if (n == 64)
    {
      EXPECT_NEAR(y, 0.749997, 2e-15);
    }
    if (n >= 128)
    {
      ASSERT_NEAR(y, 0.999994, 2e-15) << n;
      ASSERT_NEAR(z, n % 2 == 0 ? 0.5 : 0.499994, 2e-15) << n;
    }
  }
}

TEST(OSAA, ClearedHistoryContinuesTheOffsetSign)
{
  for (int calls : {0, 1, 2, 7, 130})
  {
    OSAA f;
    for (int n = 0; n < calls; ++n)
      f.process(0.3 * n);
    f.clearHistory();
    EXPECT_EQ(f.process(0.0), calls % 2 ? -1e-15 : 1e-15) << calls;
    EXPECT_NEAR(f.process(0.0), calls % 2 ? 9.99995e-16 : -9.99995e-16, 1e-21);
  }
}

TEST(OSAA, NonFiniteInputRecoversAfter129Calls)
{
  for (double bad : {kNaN, kInf, -kInf})
  {
    OSAA f;
    for (int n = 0; n < 200; ++n)
      f.process(std::sin(n * 0.1));
    for (int n = 0; n < 129; ++n)
      ASSERT_FALSE(std::isfinite(f.process(n == 0 ? bad : std::sin(n * 0.1)))) << bad << " call " << n;
    for (int n = 0; n < 300; ++n)
      ASSERT_TRUE(std::isfinite(f.process(std::sin(n * 0.1)))) << bad << " call " << n;
  }
  OSAA nan;
  for (int n = 0; n < 129; ++n)
    ASSERT_TRUE(std::isnan(nan.process(n == 0 ? kNaN : 0.0))) << n;
  EXPECT_TRUE(std::isfinite(nan.process(0.0)));
}

// The ring-buffer filter against the shift register, bit for bit, over a
// stream mixing audio with NaN payloads, infinities, overflowing pairs,
// signed zeros and subnormals, with history clears in between. Which payload
// a NaN result carries when two NaNs meet depends on the operand order the
// compiler picks for each commutative addition, so there any NaN must meet a NaN.
TEST(OSAA, MatchesTheShiftRegisterBitForBit)
{
  OSAA fast;
  ReferenceOSAA reference;
  std::mt19937_64 rng(20261218);
  std::uniform_real_distribution<double> audio(-1.5, 1.5);
  std::uniform_int_distribution<int> pick(0, 999);
  const double specials[] = {
    kNaN, -kNaN, kInf, -kInf, 1e308, -1e308, std::numeric_limits<double>::max(),
    std::numeric_limits<double>::denorm_min(), -0.0, 0.0, -1e-15, 1e-15, 5e307,
  };
  uint64_t payloadNaN = 0x7ff4000000001234ull; // a signalling NaN with a payload
  double signalling;
  std::memcpy(&signalling, &payloadNaN, sizeof signalling);

  int nanResults = 0;
  for (int n = 0; n < 400000; ++n)
  {
    const int p = pick(rng);
    double x;
    if (p < 4)
      x = specials[rng() % std::size(specials)];
    else if (p == 4)
      x = signalling;
    else if (p < 40 && (n / 5000) % 3 == 1)
      x = 0.0; // stretches of zero-stuffing
    else
      x = audio(rng);
    if (n % 50000 == 49999)
    {
      fast.clearHistory();
      reference.clearHistory();
    }
    const double a = fast.process(x);
    const double b = reference.process(x);
    if (std::isnan(a) && std::isnan(b))
    {
      ++nanResults;
      continue;
    }
    ASSERT_EQ(bitsOf(a), bitsOf(b)) << "call " << n << " x " << x << ": " << a << " vs " << b;
  }
  EXPECT_EQ(bitsOf(fast.denormalOffset), bitsOf(reference.denormalOffset));
  // Both paths of the fast filter ran: many NaN results, and many finite ones.
  EXPECT_GT(nanResults, 10000);
  EXPECT_LT(nanResults, 390000);
}

} // namespace
