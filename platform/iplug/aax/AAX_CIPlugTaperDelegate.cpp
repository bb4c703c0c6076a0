#include "platform/iplug/aax/AAX_CIPlugTaperDelegate.h"

#include <cmath>
#include <cstdlib>

#include "platform/wdl/wdlstring.h"

namespace iplug {

namespace {
constexpr int kMaxStepsSearched = 1024;
}

std::string AAX_CIPlugTaperDelegate::ValueToString(double normalized) const
{
  WDL_String display;
  const double value = mParam.Constrain(mParam.FromNormalized(normalized));
  mParam.GetDisplay(value, false, display);
  std::string text = display.Get();
  const std::string label = mParam.GetLabel();
  if (!label.empty() && !mParam.GetDisplayText(value))
    text += " " + label;
  return text;
}

bool AAX_CIPlugTaperDelegate::StringToValue(const char* text, double& normalized) const
{
  if (!text)
    return false;
  if (mParam.NDisplayTexts() > 0 && mParam.Stepped() && mParam.GetStep() > 0.0)
  {
    const int nSteps = static_cast<int>(mParam.GetRange() / mParam.GetStep());
    for (int i = 0; i <= nSteps && i <= kMaxStepsSearched; ++i)
    {
      const double v = mParam.GetMin() + i * mParam.GetStep();
      const char* display = mParam.GetDisplayText(v);
      if (display && std::string(display) == text)
      {
        normalized = mParam.ToNormalized(mParam.Constrain(v));
        return true;
      }
    }
  }
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || !std::isfinite(value))
    return false;
  normalized = mParam.ToNormalized(mParam.Constrain(value));
  return true;
}

} // namespace iplug
