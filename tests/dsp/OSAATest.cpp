#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "dsp/OSAA.h"
#include "tests/support/ReferenceOSAA.h"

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

// Test material for the comparison with the shift register: segments of
// audio, zero-stuffed audio (as the up-sampler sees it), silence and tiny
// values, sprinkled with NaN payloads, infinities, values whose pair sums
// overflow, signed zeros and subnormals.
class Stream
{
public:
  double next(int n)
  {
    const int segment = (n / 700) % 5;
    const bool stuffedZero = (segment == 1 || segment == 2) && n % 2 == 1;
    double x = stuffedZero ? 0.0 : segment == 3 ? 0.0 : segment == 4 ? tiny(rng) : audio(rng);
    if (pick(rng) < (segment == 2 ? 0 : 3))
      x = specials[rng() % std::size(specials)];
    return x;
  }

private:
  std::mt19937_64 rng{20261218};
  std::uniform_real_distribution<double> audio{-1.5, 1.5};
  std::uniform_real_distribution<double> tiny{-1e-30, 1e-30};
  std::uniform_int_distribution<int> pick{0, 999};
  const double signalling = [] {
    const uint64_t payload = 0x7ff4000000001234ull;
    double v;
    std::memcpy(&v, &payload, sizeof v);
    return v;
  }();
  const double specials[14] = {
    kNaN, -kNaN, kInf, -kInf, 1e308, -1e308, std::numeric_limits<double>::max(),
    std::numeric_limits<double>::denorm_min(), -0.0, 0.0, -1e-15, 1e-15, 5e307, signalling,
  };
};

// The ring-buffer filter against the shift register, bit for bit, with
// history clears in between. Which payload a NaN result carries when two
// NaNs meet depends on the operand order the compiler picks for each
// commutative addition, so there any NaN must meet a NaN.
TEST(OSAA, MatchesTheShiftRegisterBitForBit)
{
  OSAA fast;
  ReferenceOSAA reference;
  Stream stream;
  int nanResults = 0;
  for (int n = 0; n < 400000; ++n)
  {
    const double x = stream.next(n);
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
  EXPECT_EQ(bitsOf(fast.denormalOffset()), bitsOf(reference.denormalOffset));
  EXPECT_GT(nanResults, 10000);
  EXPECT_LT(nanResults, 300000);
}

// push() and output() split process(). Four filters in the effect's pattern:
// two up-samplers fed zero-stuffed audio, two down-samplers fed their output,
// one result of each pair of calls discarded.
TEST(OSAA, SplitCallsMatchTheShiftRegister)
{
  OSAA up[2], down[2];
  ReferenceOSAA refUp[2], refDown[2];
  Stream stream;
  for (int n = 0; n < 200000; ++n)
  {
    if (n == 90000)
      for (int c = 0; c < 2; ++c)
      {
        up[c].clearHistory();
        down[c].clearHistory();
        refUp[c].clearHistory();
        refDown[c].clearHistory();
      }
    const double x[2] = {stream.next(n), stream.next(n + 1)};
    double w[2], z[2], refW[2], refZ[2];
    for (int c = 0; c < 2; ++c)
    {
      up[c].push(x[c]);
      const double u = up[c].output();
      const double refU = refUp[c].process(x[c]);
      ASSERT_TRUE(bitsOf(u) == bitsOf(refU) || (std::isnan(u) && std::isnan(refU))) << n;
      down[c].push(2.0 * u);
      refW[c] = refDown[c].process(2.0 * refU);
      up[c].push(0.0);
      refZ[c] = refUp[c].process(0.0);
    }
    for (int c = 0; c < 2; ++c)
    {
      w[c] = down[c].output();
      z[c] = up[c].output();
      ASSERT_TRUE(bitsOf(w[c]) == bitsOf(refW[c]) || (std::isnan(w[c]) && std::isnan(refW[c]))) << n;
      ASSERT_TRUE(bitsOf(z[c]) == bitsOf(refZ[c]) || (std::isnan(z[c]) && std::isnan(refZ[c]))) << n;
      down[c].push(2.0 * z[c]);
      refDown[c].process(2.0 * refZ[c]);
    }
  }
}

} // namespace

namespace {

// pushRun() is a run of push() calls: the same window, offset and counts, so every later
// result is the same, over the stream's NaNs, overflows and runs of bare offsets.
TEST(OSAA, PushRunMatchesSinglePushes)
{
  OSAA run, single;
  Stream stream;
  std::mt19937 lengths(5);
  std::vector<double> values;
  for (int n = 0; n < 100000;)
  {
    values.resize(lengths() % 300);
    for (double& v : values)
      v = stream.next(n++);
    run.pushRun(values.data(), static_cast<int>(values.size()));
    for (double v : values)
      single.push(v);
    ASSERT_EQ(run.suspectCount(), single.suspectCount()) << n;
    ASSERT_EQ(bitsOf(run.denormalOffset()), bitsOf(single.denormalOffset())) << n;
    for (int k = 0; k < OSAA::kTaps; ++k)
      ASSERT_EQ(bitsOf(run.history(k)), bitsOf(single.history(k))) << n << " distance " << k;
    // The next call reads the counts: with them the results are the same.
    const double x = stream.next(n++);
    const double a = run.process(x), b = single.process(x);
    ASSERT_TRUE(bitsOf(a) == bitsOf(b) || (std::isnan(a) && std::isnan(b))) << n;
  }
}

} // namespace
