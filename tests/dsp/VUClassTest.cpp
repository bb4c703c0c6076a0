/*
 * Checks a level meter that starts at 1.0 and moves toward the magnitude of its input, falling to
 * 1% in 300 ms of silence at the tested sample rates. Each new level depends on the previous one,
 * so the order of calls matters and a NaN never leaves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dsp/VUClass.h"

namespace {

TEST(VUClass, FallsToOnePercentIn300ms)
{
  VUClass first;
  EXPECT_EQ(first.Process(0.0, 44100.0), 0.9996519751487025);

  struct Case { double rate; int calls; };
  for (const Case& c : {Case{44100.0, 13230}, Case{48000.0, 14400}, Case{96000.0, 28800}})
  {
    VUClass vu;
    EXPECT_EQ(vu.level, 1.0);
    for (int n = 0; n < c.calls; ++n)
      vu.Process(0.0, c.rate);
    EXPECT_NEAR(vu.level, 0.01, 1e-13) << c.rate;
  }
}

TEST(VUClass, FollowsTheMagnitude)
{
  VUClass a, b;
  a.level = b.level = 0.3;
  EXPECT_EQ(a.Process(-0.5, 44100.0), b.Process(0.5, 44100.0));

  VUClass equal;
  equal.level = 0.5;
  // A level equal to the magnitude still takes a small step down, which is why a steady input
  // makes it hover instead of settling.
  EXPECT_EQ(equal.Process(0.5, 44100.0), 0.4999978248446794);
}

TEST(VUClass, CrossesASteadyMagnitudeAndStaysNearIt)
{
  VUClass vu;
  vu.level = 0.0;
  int calls = 0;
  while (vu.Process(0.5, 44100.0) < 0.5)
    ++calls;
  // The call that reaches 0.5 ends the loop uncounted, hence the + 1.
  EXPECT_EQ(calls + 1, 12625);
  for (int n = 0; n < 100000; ++n)
    ASSERT_NEAR(vu.Process(0.5, 44100.0), 0.5, 1.4e-6) << n;
}

TEST(VUClass, NaNSticks)
{
  VUClass vu;
  vu.Process(std::numeric_limits<double>::quiet_NaN(), 44100.0);
  for (int n = 0; n < 10; ++n)
    EXPECT_TRUE(std::isnan(vu.Process(0.5, 44100.0)));
}

TEST(VUClass, PrecomputedFactorGivesTheSameLevels)
{
  VUClass a, b;
  // The factor depends on the sample rate alone, so one value serves all steps.
  const double coef = VUClass::coefficient(48000.0);
  for (int n = 0; n < 5000; ++n)
  {
    const double x = std::sin(n * 0.01) * (n % 700 < 350 ? 1.0 : 0.2);
    ASSERT_EQ(a.Process(x, 48000.0), b.step(x, coef)) << n;
  }
}

} // namespace
