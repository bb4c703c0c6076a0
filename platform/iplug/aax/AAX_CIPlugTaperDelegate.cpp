/*
 * Converts between normalised host values, parameter units and text for one framework parameter.
 * It holds that parameter by reference, so the parameter must outlive it.
 */
#include "platform/iplug/aax/AAX_CIPlugTaperDelegate.h"

#include <cmath>
#include <cstdlib>

#include "platform/wdl/wdlstring.h"

namespace iplug {

std::string AAX_CIPlugTaperDelegate::ValueToString(double normalized) const
{
  WDL_String display;
  const double value = mParam.Constrain(mParam.FromNormalized(normalized));
  // The host shows numbers; display texts are the editor's.
  mParam.GetDisplay(value, false, display, false);
  std::string text = display.Get();
  const std::string label = mParam.GetLabel();
  if (!label.empty())
    text += " " + label;
  return text;
}

bool AAX_CIPlugTaperDelegate::StringToValue(const char* text, double& normalized) const
{
  if (!text)
    return false;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // Rejects text with no leading number, and also "inf" and "nan", which strtod accepts.
  if (end == text || !std::isfinite(value))
    return false;
  normalized = mParam.ToNormalized(mParam.Constrain(value));
  return true;
}

int32_t AAX_CIPlugTaperDelegate::NumberOfSteps() const
{
  if (!mParam.Stepped() || !(mParam.GetStep() > 0.0))
    return 0;
  // Counts values, both ends included: a range of 3 with step 1 gives 4. Rounding absorbs
  // quotients such as 2.9999999.
  return static_cast<int32_t>(std::lround(mParam.GetRange() / mParam.GetStep())) + 1;
}

} // namespace iplug
