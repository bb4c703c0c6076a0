/*
 * Exercises a plug-in parameter: its initial state, its set-up as an integer or a double, and the
 * limits put on its values. The later tests follow a value through the shape that maps it to and
 * from the normalized range 0 to 1, and then into display text. Ranges and steps differ between
 * tests because they decide both the rounding and the number of decimals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/iplug/IParam.h"

using iplug::IParam;

namespace {

// Passes true so that texts set for single values take the place of the number; the last check of
// the display test passes false to get the number.
std::string DisplayWithLabel(const IParam& param)
{
  WDL_String text;
  param.GetDisplayWithLabel(text, true);
  return text.Get();
}

} // namespace

TEST(IParam, DefaultStateIsUntypedUnitRange)
{
  IParam param;
  EXPECT_EQ(param.Type(), IParam::kTypeNone);
  EXPECT_STREQ(param.GetName(), "");
  EXPECT_STREQ(param.GetLabel(), "");
  EXPECT_EQ(param.Value(), 0.0);
  EXPECT_EQ(param.GetDefault(), 0.0);
  EXPECT_EQ(param.GetMin(), 0.0);
  EXPECT_EQ(param.GetMax(), 1.0);
  EXPECT_EQ(param.GetStep(), 1.0);
  EXPECT_FALSE(param.Stepped());
  EXPECT_EQ(param.Unit(), 21);
  // Not stepped: values between 0 and 1 stay as they are.
  param.Set(0.5);
  EXPECT_EQ(param.Value(), 0.5);
}

TEST(IParam, InitIntIsSteppedLinearWithStepOne)
{
  IParam param;
  param.InitInt("Bypass", 1, 0, 1, "");
  EXPECT_EQ(param.Type(), IParam::kTypeInt);
  EXPECT_EQ(param.GetFlags(), 2);
  EXPECT_TRUE(param.Stepped());
  EXPECT_EQ(param.GetStep(), 1.0);
  EXPECT_EQ(param.Value(), 1.0);
  EXPECT_EQ(param.Unit(), IParam::kUnitCustom);
  EXPECT_EQ(param.FromNormalized(0.5), 0.5); // linear; rounding happens when the value is set
  // The linear map gives 0.4, which the setter then rounds to 0; 0.6 rounds to 1.
  param.SetNormalized(0.4);
  EXPECT_EQ(param.Value(), 0.0);
  param.SetNormalized(0.6);
  EXPECT_EQ(param.Value(), 1.0);
}

TEST(IParam, InitDoubleKeepsTypeSetEarlier)
{
  IParam param;
  param.InitInt("Bypass", 1, 0, 1);
  // The second set-up must not turn the parameter into a double: a type, once set, stays.
  param.InitDouble("Bypass", 1.0, 0.0, 1.0, 1.0);
  EXPECT_EQ(param.Type(), IParam::kTypeInt);
}

TEST(IParam, ConstrainRoundsSteppedThenClamps)
{
  IParam stepped;
  stepped.InitInt("Bypass", 1, 0, 1);
  IParam smooth;
  smooth.InitDouble("HPF", 20.0, 20.0, 500.0, 1.0, "Hz");
  const double inf = std::numeric_limits<double>::infinity();
  struct Case
  {
    // A reference, so the two parameters above must outlive the table.
    const IParam& param;
    double in;
    double out;
  };
  // Rounding applies only to the stepped parameter, and 0.5 goes up to 1. The smooth one keeps
  // 20.4 although its step is 1.0, and 19.6 becomes 20 through the lower limit, not through
  // rounding. Infinities end at the nearer limit.
  const Case cases[] = {
    {stepped, 0.4, 0.0}, {stepped, 0.6, 1.0}, {stepped, 5.0, 1.0},  {stepped, -3.0, 0.0},
    {stepped, 0.5, 1.0}, {stepped, inf, 1.0}, {stepped, -inf, 0.0}, {smooth, 19.6, 20.0},
    {smooth, 20.4, 20.4}, {smooth, 600.0, 500.0}, {smooth, -inf, 20.0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.param.Constrain(c.in), c.out) << c.param.GetName() << " " << c.in;
}

TEST(IParam, NaNBecomesTheDefault)
{
  IParam param;
  param.InitDouble("Threshold", 3.0, -1.0, 3.0, 0.01);
  // Moves the value off its default first, so that finding 3.0 again proves the NaN was replaced.
  param.Set(0.0);
  param.Set(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(param.Value(), 3.0);
  param.SetNormalized(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(param.Value(), 3.0);
  // The default 3.0 is also the maximum, so it normalizes to (3 + 1) / (3 + 1) = 1.0.
  EXPECT_EQ(param.ToNormalized(std::numeric_limits<double>::quiet_NaN()), 1.0);
}

TEST(IParam, LinearShapeMapsBothWays)
{
  IParam param;
  param.InitDouble("Output Gain", 0.0, -20.0, 20.0, 0.1, "dB");
  EXPECT_EQ(param.FromNormalized(0.0), -20.0);
  EXPECT_EQ(param.FromNormalized(0.5), 0.0);
  EXPECT_EQ(param.FromNormalized(1.0), 20.0);
  // (10 + 20) / 40 = 0.75, the distance from the minimum over the whole span.
  EXPECT_EQ(param.ToNormalized(10.0), 0.75);
  // Normalised values outside 0..1 are clamped both ways.
  EXPECT_EQ(param.FromNormalized(1.5), 20.0);
  EXPECT_EQ(param.ToNormalized(40.0), 1.0);
  EXPECT_EQ(param.ToNormalized(-40.0), 0.0);
}

TEST(IParam, PowerCurveShape)
{
  IParam param;
  // The shape computes min + (max - min) * n^4, which gives the low end of the range more of the
  // control's travel; the way back takes the fourth root.
  param.InitDouble("Compression", 2.0, 1.0, 100.0, 0.1, "", IParam::kFlagsNone, "", IParam::ShapePowCurve(4.0));
  EXPECT_EQ(param.FromNormalized(0.0), 1.0);
  EXPECT_EQ(param.FromNormalized(1.0), 100.0);
  // 0.5^4 is 0.0625, and 1 + 99 * 0.0625 = 7.1875. The exact comparison ties the result to this
  // formula down to the last bit, while the next line pins the plain number within a tolerance.
  EXPECT_EQ(param.FromNormalized(0.5), 1.0 + 99.0 * std::pow(0.5, 4.0));
  EXPECT_NEAR(param.FromNormalized(0.5), 7.1875, 1e-12);
  // The value is still the default 2.0: (2 - 1) / 99 is about 0.0101, whose fourth root is about
  // 0.317.
  EXPECT_NEAR(param.GetNormalized(), 0.317, 5e-4);
  EXPECT_EQ(param.ToNormalized(2.0), std::pow(1.0 / 99.0, 0.25));
  // The round trip goes through two powers, each of which may round, hence the tolerance.
  EXPECT_NEAR(param.FromNormalized(param.ToNormalized(37.5)), 37.5, 1e-12);
}

TEST(IParam, DisplayTextsAndPrecisionFromStep)
{
  IParam threshold, compression, gain, hpf, mix, bypass, oversampling;
  // The step sets the decimals shown: 0.01 gives two, 0.1 gives one and 1.0 gives none.
  threshold.InitDouble("Threshold", 3.0, -1.0, 3.0, 0.01, "");
  compression.InitDouble("Compression", 2.0, 1.0, 100.0, 0.1, "", 0, "", IParam::ShapePowCurve(4.0));
  gain.InitDouble("Output Gain", 0.0, -20.0, 20.0, 0.1, "dB");
  hpf.InitDouble("HPF", 20.0, 20.0, 500.0, 1.0, "Hz");
  mix.InitDouble("Mix", 100.0, 0.0, 100.0, 1.0, "%");
  bypass.InitInt("Bypass", 1, 0, 1, "");
  oversampling.InitInt("Oversampling", 0, 0, 1, "");
  oversampling.SetDisplayText(0, "Oversampling Off");
  oversampling.SetDisplayText(1, "Oversampling On");

  EXPECT_EQ(DisplayWithLabel(threshold), "3.00");
  EXPECT_EQ(DisplayWithLabel(compression), "2.0");
  EXPECT_EQ(DisplayWithLabel(gain), "0.0 dB");
  EXPECT_EQ(DisplayWithLabel(hpf), "20 Hz");
  EXPECT_EQ(DisplayWithLabel(mix), "100 %");
  // An empty label adds no trailing space.
  EXPECT_EQ(DisplayWithLabel(bypass), "1");
  EXPECT_EQ(DisplayWithLabel(oversampling), "Oversampling Off");
  oversampling.Set(1.0);
  EXPECT_EQ(DisplayWithLabel(oversampling), "Oversampling On");
  // Two decimals go in, but the step of 0.1 shows only one.
  gain.Set(-12.34);
  EXPECT_EQ(DisplayWithLabel(gain), "-12.3 dB");

  // Without display texts the number shows.
  WDL_String text;
  oversampling.GetDisplayWithLabel(text, false);
  EXPECT_STREQ(text.Get(), "1");
}

TEST(IParam, DisplayTextAppliesToExactValuesOnly)
{
  IParam param;
  param.InitDouble("Amount", 0.0, 0.0, 1.0, 0.01, "dB");
  param.SetDisplayText(0.0, "Off");
  EXPECT_EQ(DisplayWithLabel(param), "Off");
  // 0.001 also prints as 0.00, yet it is not the value the text was set for, so the number and its
  // label appear.
  param.Set(0.001);
  EXPECT_EQ(DisplayWithLabel(param), "0.00 dB");
}
