/*
 * Turns typed text into a parameter value. Display texts are tried before numbers, so a display
 * text made of digits wins over its numeric reading. The number is not checked against the
 * parameter's range.
 */
#include "platform/igraphics/ValueText.h"

#include <strings.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/iplug/IParam.h"

namespace iplug::igraphics {
namespace {

std::string Trim(const char* text)
{
  std::string s = text ? text : "";
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos)
    return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Display texts belong to stepped parameters; their values are the steps of the range.
bool MatchDisplayText(const iplug::IParam& param, const std::string& text, double& value)
{
  if (param.NDisplayTexts() == 0 || param.GetStep() <= 0.0)
    return false;
  // A range of 3 with step 1 gives steps 3 and so four values, both ends included. The negated
  // test below also turns away NaN, and the cap bounds the loop.
  const double steps = std::floor(param.GetRange() / param.GetStep());
  if (!(steps >= 0.0) || steps > 10000.0)
    return false;
  for (int i = 0; i <= static_cast<int>(steps); ++i)
  {
    const double v = param.GetMin() + i * param.GetStep();
    const char* display = param.GetDisplayText(v);
    if (display && strcasecmp(display, text.c_str()) == 0)
    {
      value = v;
      return true;
    }
  }
  return false;
}

} // namespace

bool ParseValueText(const iplug::IParam& param, const char* text, double& value)
{
  const std::string s = Trim(text);
  if (s.empty())
    return false;
  if (MatchDisplayText(param, s, value))
    return true;

  char* end = nullptr;
  const double number = std::strtod(s.c_str(), &end);
  // strtod also accepts inf and nan, which are refused here.
  if (end == s.c_str() || !std::isfinite(number))
    return false;
  // For 440 Hz strtod stops after 440, and the rest, trimmed to Hz, must equal the label but for
  // case.
  const std::string rest = Trim(end);
  if (!rest.empty() && (*param.GetLabel() == '\0' || strcasecmp(rest.c_str(), param.GetLabel()) != 0))
    return false;
  value = number;
  return true;
}

} // namespace iplug::igraphics
