/*
 * Declares the parameters' ranges and defaults, and converts each changed value into the form the
 * render thread reads. InitParameters sets up the parameter objects; OnParamChange later reads
 * them and stores into the matching atomic field. The defaults, once converted, equal the fields'
 * initial values in Varnel, so change both together.
 */
#include "plugin/VarnelParams.h"

#include <cmath>

#include "platform/iplug/IEditorDelegate.h"
#include "config/EParams.h"
#include "plugin/Varnel.h"

namespace varnel {

void InitParameters(iplug::IEditorDelegate& plugin)
{
  using iplug::IParam;
  plugin.GetParam(kThreshold)->InitDouble("Threshold", 3.0, -1.0, 3.0, 0.01, "");
  plugin.GetParam(kCompression)->InitDouble("Compression", 2.0, 1.0, 100.0, 0.1, "", IParam::kFlagsNone, "",
                                            IParam::ShapePowCurve(4.0));
  plugin.GetParam(kOutputGain)->InitDouble("Output Gain", 0.0, -20.0, 20.0, 0.1, "dB");
  plugin.GetParam(kHPF)->InitDouble("HPF", 20.0, 20.0, 500.0, 1.0, "Hz");
  plugin.GetParam(kMix)->InitDouble("Mix", 100.0, 0.0, 100.0, 1.0, "%");
  plugin.GetParam(kBypass)->InitInt("Bypass", 1, 0, 1, "");
  plugin.GetParam(kOversampling)->InitInt("Oversampling", 0, 0, 1, "");
  plugin.GetParam(kOversampling)->SetDisplayText(0, "Oversampling Off");
  plugin.GetParam(kOversampling)->SetDisplayText(1, "Oversampling On");
}

} // namespace varnel

namespace {

// Switch values truncate toward zero; anything but 0 or 1 leaves the field as it is.
int SwitchValue(double value) { return static_cast<int>(std::trunc(value)); }

} // namespace

void Varnel::OnParamChange(int paramIdx)
{
  // An index without a parameter changes nothing.
  const iplug::IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  const double v = param->Value();
  switch (paramIdx)
  {
    case kThreshold: mThreshold.store(v, std::memory_order_relaxed); break;
    case kCompression: mCompression.store(v, std::memory_order_relaxed); break;
    // Decibels to linear gain: 20 gives 10, 0 gives 1 and -20 gives 0.1.
    case kOutputGain: mOutputGain.store(std::pow(10.0, v / 20.0), std::memory_order_relaxed); break;
    case kHPF: mHPF.store(v, std::memory_order_relaxed); break;
    // Percent to a fraction from 0 to 1.
    case kMix: mMix.store(v / 100.0, std::memory_order_relaxed); break;
    case kExtSidechain:
    case kBypass:
    {
      const int k = SwitchValue(v);
      // The value is stored uninverted, so kBypass at 1 sets mEngaged to 1.
      if (k == 0 || k == 1)
        (paramIdx == kExtSidechain ? mExtSidechain : mEngaged).store(k, std::memory_order_relaxed);
      break;
    }
    case kOversampling:
    {
      const int k = SwitchValue(v);
      // Factor and latency go out in one store, so a concurrent reader sees either 2 with 64 or 0
      // with 0.
      if (k == 1)
        mOversampling.store(OversamplingSetting{2, 64}, std::memory_order_relaxed);
      else if (k == 0)
        mOversampling.store(OversamplingSetting{0, 0}, std::memory_order_relaxed);
      break;
    }
    default: break; // kMeter has no field
  }
}
