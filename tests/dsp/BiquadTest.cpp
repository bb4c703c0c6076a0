/*
 * Checks a second-order filter section through its coefficients, its frequency response and its
 * two state values. Sections are built from a type, Fc as a fraction of the sample rate, Q and a
 * gain in dB; the coefficients are then compared with fixed numbers or passed to responseDB, which
 * needs no samples. Other tests run process() to show how z1 enters the output and that the
 * setters replace coefficients without touching the state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "dsp/Biquad.h"

namespace {

// Magnitude response in dB at f / fs.
double responseDB(const Biquad& b, double fNorm)
{
  // Evaluates the transfer function on the unit circle, with a0 to a2 as numerator and b1, b2 as
  // denominator. At fNorm 0 this delay term is 1, so h is (a0 + a1 + a2) / (1 + b1 + b2); at 0.5
  // it is -1.
  const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * fNorm);
  const std::complex<double> z2 = z1 * z1;
  const std::complex<double> h = (b.a0 + b.a1 * z1 + b.a2 * z2) / (1.0 + b.b1 * z1 + b.b2 * z2);
  return 20.0 * std::log10(std::abs(h));
}

// A tol of 0.0 demands equal values, since EXPECT_NEAR accepts a difference no larger than the
// tolerance.
void expectCoefficients(const Biquad& b, double a0, double a1, double a2, double b1, double b2, double tol)
{
  EXPECT_NEAR(b.a0, a0, tol);
  EXPECT_NEAR(b.a1, a1, tol);
  EXPECT_NEAR(b.a2, a2, tol);
  EXPECT_NEAR(b.b1, b1, tol);
  EXPECT_NEAR(b.b2, b2, tol);
}

TEST(Biquad, DefaultSectionPassesInputUnchanged)
{
  Biquad b;
  EXPECT_EQ(b.type, 0);
  EXPECT_EQ(b.Fc, 0.5);
  EXPECT_EQ(b.Q, 0.707);
  EXPECT_EQ(b.peakGain, 0.0);
  for (double x : {0.3, -1.7, 1e-300, 12345.0, -0.0})
    EXPECT_EQ(b.process(x), x);
  EXPECT_EQ(b.z1, 0.0);
  EXPECT_EQ(b.z2, 0.0);
}

TEST(Biquad, SettingsConstructorStartsFromZeroState)
{
  Biquad b(Biquad::kHighpass, 20.0 / 48000.0, 0.707, 0.0);
  EXPECT_EQ(b.z1, 0.0);
  EXPECT_EQ(b.z2, 0.0);
  EXPECT_EQ(b.process(0.25), b.a0 * 0.25);

  Biquad same;
  same.setBiquad(Biquad::kHighpass, 20.0 / 48000.0, 0.707, 0.0);
  EXPECT_EQ(same.a0, b.a0);
  EXPECT_EQ(same.b2, b.b2);
}

TEST(Biquad, InvalidTypeKeepsCoefficients)
{
  for (int type : {7, -1, 1000})
  {
    Biquad built(type, 0.1, 0.707, 0.0); // no coefficients: the identity set
    expectCoefficients(built, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(built.type, type);
    EXPECT_EQ(built.process(0.6), 0.6);

    Biquad b(Biquad::kLowpass, 0.1, 0.707, 0.0);
    const Biquad before = b;
    b.setType(type);
    EXPECT_EQ(b.type, type);
    b.setFc(0.2);
    b.setQ(3.0);
    b.setPeakGain(6.0);
    expectCoefficients(b, before.a0, before.a1, before.a2, before.b1, before.b2, 0.0);
    // Fc 0.2 and Q 3.0 were stored while the type was invalid, so a0 is now computed from them and
    // no longer matches the one for Fc 0.1.
    b.setType(Biquad::kLowpass); // the stored settings take effect again
    EXPECT_NE(b.a0, before.a0);
  }
}

TEST(Biquad, EffectFilterCoefficients)
{
  Biquad band(Biquad::kBandpass, 500.0 / 48000.0, 0.007, 0.0);
  expectCoefficients(band, 0.823685, 0.0, -0.823685, -0.351876, -0.647369, 1e-6);
  EXPECT_EQ(band.a1, 0.0);
  // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign needs its own check.
  EXPECT_FALSE(std::signbit(band.a1));
  EXPECT_EQ(band.a2, -band.a0);
  EXPECT_NEAR(responseDB(band, 500.0 / 48000.0), 0.0, 1e-9);
  // With so low a Q the lower -3 dB edge lies near Fc * Q: 500 * 0.007 = 3.5 Hz.
  EXPECT_NEAR(responseDB(band, 3.5 / 48000.0), -3.0, 0.05);
  EXPECT_NEAR(responseDB(band, 20.0 / 48000.0), -0.13, 0.01);
  EXPECT_NEAR(responseDB(band, 10000.0 / 48000.0), -0.12, 0.01);
  EXPECT_NEAR(responseDB(band, 20000.0 / 48000.0), -2.1, 0.05);

  Biquad band44(Biquad::kBandpass, 500.0 / 44100.0, 0.007, 0.0);
  EXPECT_NEAR(band44.a0, 0.835638, 1e-6);
  EXPECT_NEAR(band44.b1, -0.327891, 1e-6);
  EXPECT_NEAR(band44.b2, -0.671275, 1e-6);

  Biquad high(Biquad::kHighpass, 20.0 / 48000.0, 0.707, 0.0);
  expectCoefficients(high, 0.998150, -1.996300, 0.998150, -1.996297, 0.996304, 1e-6);
  EXPECT_EQ(high.a0, high.a2);
  EXPECT_NEAR(responseDB(high, 20.0 / 48000.0), -3.0, 0.02);
}

TEST(Biquad, ZeroGainPeakAndShelvesPassThrough)
{
  for (int type : {Biquad::kPeak, Biquad::kLowshelf, Biquad::kHighshelf})
  {
    Biquad b(type, 1000.0 / 48000.0, 0.707, 0.0);
    // A gain of 0 dB is a factor of 1, which makes numerator and denominator equal. The response
    // is then 1 at every frequency, whatever a1 and a2 are.
    EXPECT_NEAR(b.a0, 1.0, 1e-15) << type;
    EXPECT_NEAR(b.a1, b.b1, 1e-15) << type;
    EXPECT_NEAR(b.a2, b.b2, 1e-15) << type;
  }
}

TEST(Biquad, CutIsTheInverseOfBoost)
{
  for (int type : {Biquad::kPeak, Biquad::kLowshelf, Biquad::kHighshelf})
    for (double gain : {3.0, 6.0, 18.0})
    {
      Biquad boost(type, 1000.0 / 48000.0, 1.3, gain);
      Biquad cut(type, 1000.0 / 48000.0, 1.3, -gain);
      for (double f : {0.0, 0.001, 1000.0 / 48000.0, 0.1, 0.3, 0.4999})
        EXPECT_NEAR(responseDB(boost, f) + responseDB(cut, f), 0.0, 1e-9) << type << " " << gain << " " << f;
    }
  Biquad peak(Biquad::kPeak, 0.05, 2.0, 6.0);
  EXPECT_NEAR(responseDB(peak, 0.05), 6.0, 1e-9);
  EXPECT_NEAR(responseDB(peak, 0.0), 0.0, 1e-9);
  Biquad negZero(Biquad::kPeak, 0.05, 2.0, -0.0); // -0 is a boost row
  EXPECT_NEAR(negZero.a0, 1.0, 1e-15);
}

TEST(Biquad, ShelfResponses)
{
  Biquad low(Biquad::kLowshelf, 1000.0 / 48000.0, 0.707, 6.0);
  EXPECT_NEAR(responseDB(low, 0.0), 6.0, 1e-9);
  // The corner is not the halfway point of the shelf: 6.51 dB lies above the 6 dB reached at
  // frequency 0, so the curve overshoots before it falls to 0 dB.
  EXPECT_NEAR(responseDB(low, 1000.0 / 48000.0), 6.51, 0.01);
  EXPECT_NEAR(responseDB(low, 0.5), 0.0, 1e-9);

  Biquad high(Biquad::kHighshelf, 1000.0 / 48000.0, 0.707, 6.0);
  EXPECT_NEAR(responseDB(high, 0.0), 0.0, 1e-9);
  EXPECT_NEAR(responseDB(high, 0.5), 6.0, 1e-9);
}

TEST(Biquad, FrequencyLimits)
{
  struct Case { int type; double Fc; double a0, a1, a2, b1, b2; double tol; };
  // At Fc 0 the denominator is 1, -2, 1, a double pole at z = 1. The high-pass and notch
  // numerators equal it and cancel it, while the low-pass and band-pass numerators are zero. The
  // rows at 0.5 need a tolerance because the limit is only approached in doubles.
  const Case cases[] = {
    {Biquad::kLowpass, 0.0, 0, 0, 0, -2, 1, 0.0},
    {Biquad::kBandpass, 0.0, 0, 0, 0, -2, 1, 0.0},
    {Biquad::kHighpass, 0.0, 1, -2, 1, -2, 1, 0.0},
    {Biquad::kNotch, 0.0, 1, -2, 1, -2, 1, 0.0},
    {Biquad::kLowpass, 0.5, 1, 2, 1, 2, 1, 1e-15},
    {Biquad::kNotch, 0.5, 1, 2, 1, 2, 1, 1e-15},
  };
  for (const Case& c : cases)
  {
    Biquad b(c.type, c.Fc, 0.707, 0.0);
    SCOPED_TRACE(testing::Message() << "type " << c.type << " Fc " << c.Fc);
    expectCoefficients(b, c.a0, c.a1, c.a2, c.b1, c.b2, c.tol);
    EXPECT_TRUE(std::isfinite(b.a0) && std::isfinite(b.b1) && std::isfinite(b.b2));
  }
  Biquad high(Biquad::kHighpass, 0.5, 0.707, 0.0);
  // The tangent of pi / 2 in doubles is about 1.6e16, not infinity, so a0, close to 1 / tan^2, is
  // about 3.7e-33 instead of 0.
  EXPECT_GT(high.a0, 1e-33);
  EXPECT_LT(high.a0, 1e-32);

  // Fc 0 low-pass: the output is z1 alone.
  Biquad low(Biquad::kLowpass, 0.0, 0.707, 0.0);
  low.z1 = 0.75;
  EXPECT_EQ(low.process(123.0), 0.75);
}

TEST(Biquad, SettersKeepTheState)
{
  Biquad b(Biquad::kLowpass, 0.05, 0.707, 0.0);
  for (double x : {1.0, -0.5, 0.25})
    b.process(x);
  const double z1 = b.z1, z2 = b.z2;

  b.setType(Biquad::kHighpass);
  EXPECT_EQ(b.z1, z1);
  EXPECT_EQ(b.z2, z2);
  // The new type's a0 meets the z1 left by the old type, which is what lets settings change in
  // mid-stream without a reset.
  EXPECT_EQ(b.process(0.5), b.a0 * 0.5 + z1);

  const Biquad before = b;
  b.setBiquad(b.type, b.Fc, b.Q, b.peakGain); // same values: same coefficients, same state
  expectCoefficients(b, before.a0, before.a1, before.a2, before.b1, before.b2, 0.0);
  EXPECT_EQ(b.z1, before.z1);
  EXPECT_EQ(b.z2, before.z2);

  b.setFc(0.1);
  b.setQ(2.0);
  b.setPeakGain(3.0);
  EXPECT_EQ(b.z1, before.z1);
  EXPECT_EQ(b.z2, before.z2);
  EXPECT_EQ(b.Fc, 0.1);
  EXPECT_EQ(b.Q, 2.0);
  EXPECT_EQ(b.peakGain, 3.0);
}

} // namespace
