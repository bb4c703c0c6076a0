/*
 * Keeps a parameter's value within 0 to 1 and supplies the on/off taper used when a parameter is
 * built without one.
 */
#include "platform/aax/AAX_CParameter.h"

#include <cmath>
#include <cstdlib>
#include <strings.h>

// mDefault is declared before mValue, so it is already clamped when mValue copies it: a default of
// 1.5 starts both at 1.0. Replacing a null taper lets Taper() dereference without a check.
AAX_CParameter::AAX_CParameter(std::string id, std::string name, double defaultNormalized,
                               std::unique_ptr<AAX_ITaperDelegate> taper)
  : mID(std::move(id)), mName(std::move(name)), mDefault(ClampNormalized(defaultNormalized)), mValue(mDefault),
    mTaper(taper ? std::move(taper) : std::make_unique<AAX_CSwitchTaperDelegate>())
{
}

double AAX_CParameter::ClampNormalized(double normalized)
{
  return normalized < 0.0 ? 0.0 : (normalized > 1.0 ? 1.0 : normalized);
}

bool AAX_CParameter::SetNormalizedValue(double normalized)
{
  // Tested before clamping because NaN fails both comparisons in ClampNormalized and would come
  // out unchanged.
  if (!std::isfinite(normalized))
    return false;
  mValue.store(ClampNormalized(normalized), std::memory_order_relaxed);
  return true;
}

std::string AAX_CSwitchTaperDelegate::ValueToString(double normalized) const
{
  return normalized >= 0.5 ? "On" : "Off";
}

bool AAX_CSwitchTaperDelegate::StringToValue(const char* text, double& normalized) const
{
  if (!text)
    return false;
  if (strcasecmp(text, "on") == 0)
  {
    normalized = 1.0;
    return true;
  }
  if (strcasecmp(text, "off") == 0)
  {
    normalized = 0.0;
    return true;
  }
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // strtod leaves end at text when it finds no number. "0.3 dB" reads as 0.3 and gives 1.0; "0"
  // gives 0.0.
  if (end == text || !std::isfinite(v))
    return false;
  normalized = v != 0.0 ? 1.0 : 0.0;
  return true;
}
