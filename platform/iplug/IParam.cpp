/*
 * Keeps a parameter's value inside its range and converts it between plain, normalised and text
 * forms. Initialisation records the range, step and shape and then stores the default, which
 * passes through Constrain like later writes through Set. Normalised conversions are left to the
 * shape object, which reads the range back from the parameter it is given.
 */
#include "platform/iplug/IParam.h"

#include <algorithm>
#include <cmath>

namespace iplug {

namespace {

// Decimals needed to show whole steps: 0.01 -> 2, 0.1 -> 1, 1 -> 0.
int PrecisionForStep(double step)
{
  constexpr int kMaxPrecision = 8;
  // Multiplied by ten until whole: a step of 0.25 becomes 2.5, then 25, so two decimals. The
  // tolerance absorbs the rounding error of the products.
  double scaled = std::fabs(step);
  for (int precision = 0; precision < kMaxPrecision; ++precision, scaled *= 10.0)
  {
    if (std::fabs(scaled - std::round(scaled)) < 1e-6)
      return precision;
  }
  return kMaxPrecision;
}

} // namespace

double IParam::ShapeLinear::NormalizedToValue(double normalized, const IParam& param) const
{
  return param.GetMin() + param.GetRange() * normalized;
}

double IParam::ShapeLinear::ValueToNormalized(double value, const IParam& param) const
{
  const double range = param.GetRange();
  // When the minimum equals the maximum there is nothing to divide by, and any value maps to
  // position 0.
  return range != 0.0 ? (value - param.GetMin()) / range : 0.0;
}

double IParam::ShapePowCurve::NormalizedToValue(double normalized, const IParam& param) const
{
  return param.GetMin() + param.GetRange() * std::pow(normalized, mShape);
}

double IParam::ShapePowCurve::ValueToNormalized(double value, const IParam& param) const
{
  const double range = param.GetRange();
  if (range == 0.0)
    return 0.0;
  // Inverts the curve with the reciprocal exponent: in a range of 0 to 100 with shape 2, the value
  // 25 gives 0.25 and then 0.5. The floor at 0 keeps a value below the minimum from giving pow a
  // negative base, which yields NaN for a fractional exponent.
  return std::pow(std::max((value - param.GetMin()) / range, 0.0), 1.0 / mShape);
}

IParam::IParam() : mShape(std::make_unique<ShapeLinear>()) {}

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                        const char* label, int flags, const char* group, const Shape& shape, EParamUnit unit,
                        DisplayFunc displayFunc)
{
  // InitInt sets its own type before calling here, and this test preserves it.
  if (mType == kTypeNone)
    mType = kTypeDouble;
  mName = name ? name : "";
  mLabel = label ? label : "";
  mGroup = group ? group : "";
  mMin = minVal;
  mMax = maxVal;
  mStep = step;
  mDefault = defaultVal;
  mUnit = unit;
  mFlags = flags;
  mDisplayFunc = std::move(displayFunc);
  // Cloned because the caller's shape may be a temporary, as the default argument is.
  mShape = shape.Clone();
  mDisplayPrecision = PrecisionForStep(step);
  // Comes last because Constrain reads the range, step and flags assigned above.
  SetToDefault();
}

void IParam::InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label, int flags,
                     const char* group)
{
  mType = kTypeInt;
  InitDouble(name, defaultVal, minVal, maxVal, 1.0, label, flags | kFlagStepped, group, ShapeLinear{}, kUnitCustom,
             nullptr);
}

void IParam::SetDisplayText(double value, const char* text)
{
  mDisplayTexts.push_back({value, text ? text : ""});
}

double IParam::Constrain(double value) const
{
  if (std::isnan(value))
    value = mDefault;
  // Steps are counted from zero, not from the minimum. Clamping follows rounding, so with step 10
  // and maximum 95 the value 96 rounds to 100 and ends at 95.
  if (Stepped() && mStep > 0.0)
    value = std::round(value / mStep) * mStep;
  return std::clamp(value, mMin, mMax);
}

double IParam::ToNormalized(double value) const
{
  return std::clamp(mShape->ValueToNormalized(Constrain(value), *this), 0.0, 1.0);
}

double IParam::FromNormalized(double normalized) const
{
  return mShape->NormalizedToValue(std::clamp(normalized, 0.0, 1.0), *this);
}

const char* IParam::GetDisplayText(double value) const
{
  for (const DisplayText& entry : mDisplayTexts)
  {
    // Exact comparison; if a value was added twice, the first text wins.
    if (entry.value == value)
      return entry.text.c_str();
  }
  return nullptr;
}

void IParam::GetDisplay(WDL_String& display, bool withDisplayText) const
{
  GetDisplay(Value(), false, display, withDisplayText);
}

void IParam::GetDisplay(double value, bool normalized, WDL_String& display, bool withDisplayText) const
{
  constexpr int kMaxDisplayLength = 128;
  if (normalized)
    value = FromNormalized(value);
  if (withDisplayText)
  {
    if (const char* text = GetDisplayText(value))
    {
      display.Set(text);
      return;
    }
  }
  if (mDisplayFunc)
  {
    mDisplayFunc(value, display);
    return;
  }
  if (mType == kTypeDouble || mType == kTypeNone)
    display.SetFormatted(kMaxDisplayLength, "%.*f", mDisplayPrecision, value);
  else
    display.SetFormatted(kMaxDisplayLength, "%d", static_cast<int>(std::lround(value)));
}

void IParam::GetDisplayWithLabel(WDL_String& display, bool withDisplayText) const
{
  const double value = Value(); // read once: another thread may change it meanwhile
  GetDisplay(value, false, display, withDisplayText);
  // Repeats the lookup on the same value that GetDisplay was given, so both agree on whether a
  // text replaced the number.
  const bool shownAsText = withDisplayText && GetDisplayText(value) != nullptr;
  if (!shownAsText && !mLabel.empty())
  {
    display.Append(" ");
    display.Append(mLabel.c_str());
  }
}

} // namespace iplug
