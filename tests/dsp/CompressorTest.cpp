/*
 * Pins down a compressor in two stages. The VKTCOMP stage turns each input sample into a
 * table-based target and moves the envelope toward it by attack, hold or release; the compressor
 * stage turns the envelope's magnitude into a gain in dB with threshold, ratio and knee, and
 * process() multiplies the sample by that gain. init() sets up and restarts the detector, while
 * reset() takes ratio, threshold and knee. Many comparisons are exact, so the order of the
 * floating-point operations is part of what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dsp/compressor.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A detector whose coefficients are 0, so each step lands on its target.
compressor instantDetector()
{
  compressor c;
  // The arguments are mode, attack, release, hold and sample rate. A time of 0 gives coefficient
  // 0, and (envelope - target) * 0 + target is the target itself.
  c.init(0, 0.0, 0.0, 0.0, 44100.0);
  return c;
}

// An envelope magnitude whose level the gain law computes as exactly dB.
double envelopeAtLevel(double dB)
{
  // pow() and log() both round, so the first guess may miss dB by a few units in the last place.
  // The loop then walks through neighbouring doubles, up when the level is too low and down when
  // it is too high. The limit of 4000 steps ends the search when no double fits.
  double e = std::pow(10.0, dB / 20.0);
  for (int i = 0; i < 4000; ++i)
  {
    const double level = std::log(e) * 8.685889638065037;
    if (level == dB)
      return e;
    e = std::nextafter(e, level < dB ? kInf : 0.0);
  }
  ADD_FAILURE() << "no envelope gives exactly " << dB << " dB";
  return 0.0;
}

TEST(VKTCOMP, CoefficientLawValues)
{
  // A coefficient raised to the number of samples in its time gives 0.01, so 99% of the distance
  // is covered. For 5 ms at 44100 Hz that is 220.5 samples, and 0.97933^220.5 is about 0.01.
  EXPECT_EQ(VKTCOMP::coefficient(5.0, 44100.0), 0.9793314582608171);
  EXPECT_EQ(VKTCOMP::coefficient(50.0, 44100.0), 0.9979136668688285);
  EXPECT_EQ(VKTCOMP::coefficient(10.0, 48000.0), 0.990451772034801);
  EXPECT_EQ(VKTCOMP::coefficient(0.0, 48000.0), 0.0);

  compressor c;
  c.init(0, 10.0, 0.0, 0.0, 48000.0);
  EXPECT_EQ(c.attackCoef, 0.990451772034801);
  EXPECT_EQ(c.releaseCoef, 0.0);
  // The setters use the sample rate stored by init(): 10 ms here gives the same value as the
  // attack did at 48000 Hz.
  c.setRelease(10.0);
  EXPECT_EQ(c.releaseCoef, 0.990451772034801);
  c.setAttack(5.0);
  EXPECT_EQ(c.attackCoef, VKTCOMP::coefficient(5.0, 48000.0));
}

TEST(compressor, ConstructionState)
{
  compressor c;
  EXPECT_EQ(c.attackCoef, 0.9793314582608171);
  EXPECT_EQ(c.releaseCoef, 0.9979136668688285);
  EXPECT_EQ(c.envelope, 0.0);
  EXPECT_EQ(c.sampleRate, 44100.0);
  EXPECT_EQ(c.holdCounter, 0);
  EXPECT_EQ(c.holdSamples, 0);
  EXPECT_EQ(c.mode, 0);
  EXPECT_EQ(c.gainDB, 0.0);
  EXPECT_EQ(c.kneeFactor, 0.0);
  EXPECT_EQ(c.ratio, 4.0);
  EXPECT_EQ(c.threshold, 0.0);
  EXPECT_EQ(c.kneeWidth, 0.0);
  EXPECT_EQ(c.kneeLower, 0.0);
  EXPECT_EQ(c.kneeUpper, 0.0);
  EXPECT_EQ(c.slope, 0.75);
  EXPECT_EQ(c.limit, 0);
}

TEST(VKTCOMP, TablesEndInTheStepConstants)
{
  // The tables hold floats and the step constants are doubles, so the widened last entry must
  // match exactly; otherwise the target would jump where interpolation gives way to the constant.
  EXPECT_EQ(static_cast<double>(CVKT_table.entries[199]), kCVKTEnd);
  EXPECT_EQ(static_cast<double>(CVKT_neg_table.entries[199]), kCVKTNegEnd);
  EXPECT_EQ(static_cast<double>(CVKT_table.indexScale), kCVKTIndexScale);
  EXPECT_EQ(CVKT_table.entries[0], 0.0f);
  EXPECT_EQ(CVKT_neg_table.entries[0], 0.0f);
  EXPECT_EQ(CVKT_table.entryCount, 200);
  EXPECT_EQ(CVKT_neg_table.endValue, 0.11755f);
}

TEST(VKTCOMP, DetectorTargets)
{
  // The input whose scaled index is 199, the last entry. One double below it, the index is still
  // under 199 and the target is interpolated between entries 198 and 199. The ASSERT_LT makes sure
  // that the multiplication did not round up to 199.
  const double edge = 199.0 / kCVKTIndexScale;
  const double belowEdge = std::nextafter(edge, 0.0);
  const double s = belowEdge * kCVKTIndexScale;
  const double f = s - 198.0;
  ASSERT_LT(s, 199.0);
  const double interpolatedNeg = (1.0 - f) * double(CVKT_neg_table.entries[198]) + f * double(CVKT_neg_table.entries[199]);

  struct Case { double x; double target; };
  const Case cases[] = {
    {1.0, -0.00496436581437365},
    {-1.0, 0.08395339239496025},
    {0.0, 0.0},
    {-0.0, 0.0},
    {kNaN, 0.0},
    {-kNaN, 0.0},
    {edge, kCVKTEnd},
    {-edge, kCVKTNegEnd},
    {-belowEdge, interpolatedNeg},
    {1e300, kCVKTEnd},
    {-1e300, kCVKTNegEnd},
    {kInf, kCVKTEnd},
    {-kInf, kCVKTNegEnd},
  };
  for (const Case& c : cases)
  {
    compressor d = instantDetector();
    // The qualified call runs the detector alone and returns the envelope; plain process() on a
    // compressor would apply the gain as well.
    EXPECT_EQ(d.VKTCOMP::process(c.x), c.target) << "x = " << c.x;
    EXPECT_EQ(VKTCOMP::target(c.x), c.target) << "x = " << c.x;
  }
  // Unless the two values differ, the case just below the edge could not tell interpolation from
  // the constant.
  EXPECT_NE(interpolatedNeg, kCVKTNegEnd);
}

TEST(VKTCOMP, AttackAndReleaseBranches)
{
  compressor c;
  c.init(0, 5.0, 50.0, 0.0, 44100.0);
  const double tNeg = 0.08395339239496025;
  const double tPos = -0.00496436581437365;

  // Attack toward the negative-input target.
  EXPECT_EQ(c.VKTCOMP::process(-1.0), (0.0 - tNeg) * 0.9793314582608171 + tNeg);
  // A positive input acts only through the release branch.
  double e = c.envelope;
  // The target of 1.0 is negative and so lies below the envelope, which selects the release
  // coefficient.
  EXPECT_EQ(c.VKTCOMP::process(1.0), (e - tPos) * 0.9979136668688285 + tPos);

  // A steady positive input drives the envelope below zero.
  compressor p;
  p.reset(4.0, -70.0, 0.0);
  for (int i = 0; i < 100000; ++i)
    p.VKTCOMP::process(0.5);
  EXPECT_LT(p.envelope, 0.0);
  EXPECT_NEAR(p.envelope, VKTCOMP::target(0.5), 1e-12);
  EXPECT_LT(p.calcGain(p.envelope), 0.0); // the law works on the magnitude
}

TEST(VKTCOMP, SilenceStaysExactlyZero)
{
  for (double ratio : {1.0, 4.0, 10.0})
  {
    compressor c;
    c.reset(ratio, -20.0, 0.25);
    for (int i = 0; i < 1000; ++i)
    {
      // The logarithm of a zero envelope is minus infinity, and ratio 1 has slope 0. Multiplying
      // the two would give NaN, so silence has to yield a gain of exactly 0.
      EXPECT_EQ(c.VKTCOMP::process(i % 2 ? 0.0 : -0.0), 0.0);
      EXPECT_EQ(c.calcGain(c.envelope), 0.0);
    }
    EXPECT_EQ(c.process(0.0), 0.0);
    EXPECT_EQ(c.gainDB, 0.0);
  }
}

TEST(VKTCOMP, HoldSequence)
{
  compressor c;
  c.init(0, 5.0, 50.0, 0.0, 44100.0);
  c.holdSamples = 3;
  const double attacked = c.VKTCOMP::process(-1.0);
  EXPECT_EQ(c.holdCounter, 0);
  for (int n = 1; n <= 3; ++n)
  {
    EXPECT_EQ(c.VKTCOMP::process(0.0), attacked);
    EXPECT_EQ(c.holdCounter, n);
  }
  // The three allowed calls are used up, so the fourth releases toward the target 0: (attacked -
  // 0) * coefficient + 0. The counter stays at 3 because only held calls raise it.
  EXPECT_EQ(c.VKTCOMP::process(0.0), attacked * 0.9979136668688285);
  EXPECT_EQ(c.holdCounter, 3);

  // An attack restarts the count.
  c.VKTCOMP::process(-1.4);
  EXPECT_EQ(c.holdCounter, 0);
}

TEST(VKTCOMP, TargetEqualToEnvelopeNeverAttacks)
{
  compressor c;
  c.init(0, 5.0, 50.0, 0.0, 44100.0);
  c.holdSamples = 5;
  c.envelope = 0.08395339239496025; // the target of -1.0
  c.holdCounter = 2;
  // Attack needs a target strictly above the envelope. An equal one takes the hold path, which
  // raises the counter from 2 to 3 and leaves the envelope alone.
  EXPECT_EQ(c.VKTCOMP::process(-1.0), 0.08395339239496025);
  EXPECT_EQ(c.holdCounter, 3); // held, not cleared

  c.holdSamples = 0;
  EXPECT_EQ(c.VKTCOMP::process(-1.0), 0.08395339239496025); // released onto itself
  EXPECT_EQ(c.holdCounter, 3);
}

TEST(VKTCOMP, HoldTimeInSamples)
{
  compressor c;
  c.init(0, 5.0, 50.0, 1.0, 44100.0);
  EXPECT_EQ(c.holdSamples, 44); // 44.1 truncated
  c.setHold(0.0);
  EXPECT_EQ(c.holdSamples, 0);
  c.setHold(-1.0);
  EXPECT_EQ(c.holdSamples, -44);
  c.setHold(kNaN);
  // NaN becomes 0 and a huge time saturates at INT32_MAX. A plain conversion of either to int
  // would be undefined behaviour.
  EXPECT_EQ(c.holdSamples, 0);
  c.setHold(1e300);
  EXPECT_EQ(c.holdSamples, INT32_MAX);
}

TEST(VKTCOMP, InitRestartsDetectorOnly)
{
  compressor c;
  c.reset(8.0, -30.0, 0.5);
  c.VKTCOMP::process(-1.0);
  c.calcGain(c.envelope);
  c.holdCounter = 7;
  const double gain = c.gainDB;
  c.init(0, 10.0, 100.0, 0.0, 48000.0);
  EXPECT_EQ(c.envelope, 0.0);
  EXPECT_EQ(c.holdCounter, 0);
  EXPECT_EQ(c.sampleRate, 48000.0);
  EXPECT_EQ(c.gainDB, gain);
  EXPECT_EQ(c.ratio, 8.0);
  EXPECT_EQ(c.threshold, -30.0);
}

// The effect computes only the coefficient a step uses; the result must
// equal setting both and stepping.
TEST(VKTCOMP, StepWithCoefficientsOnDemand)
{
  compressor a, b;
  a.init(0, 10.0, 100.0, 0.0, 48000.0);
  b.init(0, 10.0, 100.0, 0.0, 48000.0);
  uint64_t state = 12345;
  int attacks = 0, releases = 0;
  for (int i = 0; i < 20000; ++i)
  {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The shift leaves 53 random bits; dividing by 2^53 gives 0 up to but not including 1, so x
    // runs from -1.5 to just under 1.5 and reaches both tables.
    const double x = (double(state >> 11) / 9007199254740992.0 - 0.5) * 3.0;
    const double attack = 15.0 + (i % 37), release = 40.0 + (i % 91);
    a.setAttack(attack);
    a.setRelease(release);
    const double expected = a.VKTCOMP::process(x);
    const double got = b.approach(
      VKTCOMP::target(x), [&] { ++attacks; return VKTCOMP::coefficient(attack, b.sampleRate); },
      [&] { ++releases; return VKTCOMP::coefficient(release, b.sampleRate); });
    ASSERT_EQ(got, expected) << i;
    ASSERT_EQ(b.holdCounter, a.holdCounter);
  }
  // With no hold, each step asks for exactly one coefficient. A sum above 20000 would mean that
  // some step computed both.
  EXPECT_EQ(attacks + releases, 20000);
  EXPECT_GT(attacks, 1000);
  EXPECT_GT(releases, 1000);
}

// Mode 1 is never used by the effect; it reads no table, never attacks and,
// after the hold, releases toward 0.
TEST(VKTCOMP, ModeOneDecaysTowardZero)
{
  compressor c;
  c.init(1, 5.0, 50.0, 0.0, 44100.0);
  c.holdSamples = 2;
  c.envelope = 0.5;
  EXPECT_EQ(c.VKTCOMP::process(-1.0), 0.5);
  EXPECT_EQ(c.VKTCOMP::process(-1.0), 0.5);
  EXPECT_EQ(c.VKTCOMP::process(-1.0), 0.5 * 0.9979136668688285);
  EXPECT_EQ(c.holdCounter, 2);
  for (int i = 0; i < 100000; ++i)
    c.VKTCOMP::process(kNaN);
  // NaN input leaves no trace because this mode ignores the sample. After 100000 releases the
  // factor 0.99791^100000 is about 1e-91, well under the bound.
  EXPECT_GE(c.envelope, 0.0);
  EXPECT_LT(c.envelope, 1e-80);
}

TEST(compressor, KneeRule)
{
  compressor c;
  c.reset(4.0, -48.0, 0.25);
  // The width is -threshold * knee, here 48 * 0.25 = 12, and it is centred on the threshold: -48 -
  // 6 = -54 and -48 + 6 = -42.
  EXPECT_EQ(c.kneeWidth, 12.0);
  EXPECT_EQ(c.kneeLower, -54.0);
  EXPECT_EQ(c.kneeUpper, -42.0);
  EXPECT_EQ(c.slope, 0.75);

  c.reset(10.0, 0.0, 10.0); // the effect's reset: no knee
  EXPECT_EQ(c.kneeWidth, 0.0);
  // Negating a threshold of 0 gives -0.0, which EXPECT_EQ alone cannot tell from 0.0.
  EXPECT_TRUE(std::signbit(c.kneeWidth));
  EXPECT_EQ(c.kneeLower, 0.0);
  EXPECT_EQ(c.kneeUpper, 0.0);
  EXPECT_EQ(c.slope, 0.9);

  c.reset(4.0, 6.0, 0.5); // positive threshold: negative width, no knee
  EXPECT_EQ(c.kneeWidth, -3.0);

  c.limit = 1;
  c.setRatio(2.0);
  // With limit set the slope is 1 whatever the ratio, so the output is held at the threshold.
  // Without it the slope is 1 - 1 / ratio, and reset() clears the flag.
  EXPECT_EQ(c.slope, 1.0);
  c.reset(2.0, 0.0, 0.0);
  EXPECT_EQ(c.limit, 0);
  EXPECT_EQ(c.slope, 0.5);
}

TEST(compressor, SoftKneeGainTable)
{
  struct Case { double level; double gain; };
  // Inside the knee the slope is scaled by half the position in it and applied to the distance
  // from the lower edge. At -45 that is 9 / 12 * 0.5 * 0.75 = 0.28125, times -9 gives -2.53125. At
  // -42 this law and the straight one, -6 * 0.75, both give -4.5, so the curve has no step.
  const Case cases[] = {
    {-60.0, 0.0}, {-54.0, 0.0}, {-51.0, -0.28125}, {-48.0, -1.125},
    {-45.0, -2.53125}, {-42.0, -4.5}, {-30.0, -13.5},
  };
  compressor c;
  c.reset(4.0, -48.0, 0.25);
  for (const Case& k : cases)
  {
    const double e = envelopeAtLevel(k.level);
    EXPECT_EQ(c.calcGain(e), k.gain) << k.level;
    EXPECT_EQ(c.gainDB, k.gain);
    EXPECT_EQ(c.calcGain(-e), k.gain) << "magnitude of " << k.level;
  }
  // Same level twice inside the knee: the scaling does not accumulate.
  const double e = envelopeAtLevel(-45.0);
  c.calcGain(e);
  EXPECT_EQ(c.calcGain(e), -2.53125);
  // Straight law right after a knee step uses the full slope again.
  EXPECT_EQ(c.calcGain(envelopeAtLevel(-30.0)), -13.5);
  EXPECT_EQ(c.slope, 0.75);
}

TEST(compressor, GainLawEdges)
{
  compressor c;
  c.reset(4.0, -20.0, 0.0); // hard knee
  EXPECT_EQ(c.calcGain(0.0), 0.0);
  EXPECT_EQ(c.calcGain(kNaN), 0.0);
  EXPECT_EQ(c.calcGain(envelopeAtLevel(-10.0)), -7.5);
  EXPECT_EQ(c.calcGain(envelopeAtLevel(-30.0)), 0.0);

  compressor one;
  one.reset(1.0, -48.0, 0.25);
  for (double e : {0.0, 1e-4, envelopeAtLevel(-48.0), 0.5, 1.0, kInf})
  {
    const double g = one.calcGain(e);
    EXPECT_EQ(g, 0.0) << e;
    EXPECT_EQ(std::exp(g * 0.1151292546497), 1.0);
  }
  // At ratio 1 the scaled slope is 0, and 0 times a negative distance is -0.0. It is harmless
  // because exp(-0.0) is still 1.
  EXPECT_TRUE(std::signbit(one.calcGain(envelopeAtLevel(-48.0)))); // -0 inside the knee

  EXPECT_EQ(std::exp(-6.0 * 0.1151292546497), 0.5011872336272791);
}

TEST(compressor, SettersRecomputeOnlyOnChange)
{
  compressor c;
  c.reset(4.0, -48.0, 0.25);
  c.calcGain(envelopeAtLevel(-45.0));
  // calcGain() leaves the scaled slope in the field after a step inside the knee. That serves as a
  // marker here: it survives setters called with unchanged values and returns to 0.75 once
  // something is recomputed.
  const double scaled = c.slope;
  ASSERT_NE(scaled, 0.75);

  c.setRatio(4.0);
  c.setThreshold(-48.0);
  c.setKnee(0.25);
  EXPECT_EQ(c.slope, scaled); // nothing recomputed

  c.setKnee(0.5);
  EXPECT_EQ(c.kneeWidth, 24.0);
  EXPECT_EQ(c.kneeLower, -60.0);
  EXPECT_EQ(c.kneeUpper, -36.0);
  EXPECT_EQ(c.slope, 0.75);

  c.setThreshold(-24.0);
  EXPECT_EQ(c.kneeWidth, 12.0);
  c.setRatio(2.0);
  EXPECT_EQ(c.slope, 0.5);

  c.setRatio(kNaN);
  EXPECT_TRUE(std::isnan(c.ratio));
  EXPECT_TRUE(std::isnan(c.slope));
  c.slope = 0.0;
  c.setRatio(kNaN); // NaN never equals the stored NaN
  EXPECT_TRUE(std::isnan(c.slope));
}

TEST(compressor, ProcessAppliesTheLinearGain)
{
  compressor c;
  c.reset(4.0, -70.0, 0.0);
  const double x = -1.0;
  // One attack step from 0 gives about 0.0017, or -55.2 dB. That is 14.8 dB over the threshold, so
  // the gain is about -11.1 dB.
  const double env = (0.0 - 0.08395339239496025) * 0.9793314582608171 + 0.08395339239496025;
  const double level = std::log(std::fabs(env)) * 8.685889638065037;
  const double gainDB = (-70.0 - level) * 0.75;
  ASSERT_LT(gainDB, 0.0);
  EXPECT_EQ(c.process(x), x * std::exp(gainDB * 0.1151292546497));
  EXPECT_EQ(c.gainDB, gainDB);
  EXPECT_EQ(c.envelope, env);
}

} // namespace
