/*
 * Builds the host's picture of the parameters by asking the plug-in for display texts and reading
 * numbers out of them. The constructor fills the table once; Find and KnownNames then work on that
 * copy, while Normalize and Display go back to the plug-in, which therefore has to outlive the
 * table.
 */
#include "host/instance/ParameterTable.h"

#include "host/HostError.h"
#include "host/NumberText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace varnel::host {
namespace {

constexpr int kTextSize = 128;

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
  // Folding is done byte by byte, so equal length is required; the casts below are needed because
  // std::tolower is undefined for negative values.
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The number a display text starts with; `label` gets what follows it ("dB" of "-6.0 dB").
bool LeadingNumber(const char* text, double& value, std::string* label = nullptr)
{
  // strtod leaves `end` at the start when it finds no number, so "Off" fails. "inf" and "nan" do
  // parse and are refused as not finite. On failure neither output is touched.
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || !std::isfinite(v))
    return false;
  value = v;
  if (label)
  {
    // Only outer spaces are trimmed; a text that ends with its number gives an empty label.
    std::string rest(end);
    const size_t first = rest.find_first_not_of(' ');
    const size_t last = rest.find_last_not_of(' ');
    *label = first == std::string::npos ? std::string() : rest.substr(first, last - first + 1);
  }
  return true;
}

} // namespace

ParameterTable::ParameterTable(const AAX_IEffectParameters& effect) : mEffect(effect)
{
  int32_t count = 0;
  if (effect.GetNumberOfParameters(&count) != AAX_SUCCESS)
    throw HostError("the plug-in does not report its parameters");
  for (int32_t i = 0; i < count; ++i)
  {
    char id[kTextSize] = {};
    char name[kTextSize] = {};
    // An index without an id is skipped, as is the bypass below, so positions in the table need
    // not match the plug-in's parameter indices.
    if (effect.GetParameterIDFromIndex(i, id, kTextSize) != AAX_SUCCESS)
      continue;
    if (std::strcmp(id, kAAX_ParamID_MasterBypass) == 0)
      continue; // the host engages its own bypass through the render context
    effect.GetParameterName(id, name, kTextSize);
    HostParameter param;
    param.id = id;
    param.name = name;
    char low[kTextSize] = {};
    char high[kTextSize] = {};
    // Both ends have to read as numbers. If one is a word, hasRange is false and Normalize leaves
    // the check to the plug-in; minValue may already be filled in then, so test hasRange before
    // using either limit.
    param.hasRange = effect.GetParameterStringFromValue(id, 0.0, low, kTextSize) == AAX_SUCCESS &&
                     effect.GetParameterStringFromValue(id, 1.0, high, kTextSize) == AAX_SUCCESS &&
                     LeadingNumber(low, param.minValue) && LeadingNumber(high, param.maxValue);
    double defaultNormalized = 0.0;
    char defaultText[kTextSize] = {};
    // The default arrives normalised and is turned into the parameter's own units through its
    // display text, which also supplies the unit.
    param.hasDefault = effect.GetParameterDefaultNormalizedValue(id, &defaultNormalized) == AAX_SUCCESS &&
                       effect.GetParameterStringFromValue(id, defaultNormalized, defaultText, kTextSize) == AAX_SUCCESS &&
                       LeadingNumber(defaultText, param.defaultValue, &param.unit);
    // A failed query may leave anything in steps, so it is reset to mean continuous.
    if (effect.GetParameterNumberOfSteps(id, &param.steps) != AAX_SUCCESS)
      param.steps = 0;
    mParams.push_back(std::move(param));
  }
}

const HostParameter* ParameterTable::Find(std::string_view name) const
{
  // With duplicate names the first in plug-in order wins. The pointer leads into the table and
  // must not outlive it.
  for (const auto& p : mParams)
    if (EqualIgnoringCase(p.name, name))
      return &p;
  return nullptr;
}

std::string ParameterTable::KnownNames() const
{
  std::string names;
  for (const auto& p : mParams)
    names += (names.empty() ? "" : ", ") + p.name;
  return names;
}

double ParameterTable::Normalize(const HostParameter& param, double value, const std::string& context) const
{
  // The text at normalised 0 may show the larger number. With 20 at 0 and -20 at 1, the value -5
  // still lies between the sorted limits and passes.
  if (param.hasRange && (value < std::min(param.minValue, param.maxValue) || value > std::max(param.minValue, param.maxValue)))
    throw HostError(context + ": " + param.name + " " + ShortestText(value) + " is out of range (" +
                    ShortestText(param.minValue) + " to " + ShortestText(param.maxValue) + ")");
  double normalized = 0.0;
  const std::string text = ShortestText(value);
  // The plug-in parses the number itself, so its own mapping from units to the normalised scale
  // applies. The text carries no unit.
  if (mEffect.GetParameterValueFromString(param.id.c_str(), &normalized, text.c_str()) != AAX_SUCCESS)
    throw HostError(context + ": the plug-in does not accept " + text + " for " + param.name);
  return normalized;
}

std::string ParameterTable::Display(const HostParameter& param) const
{
  double normalized = 0.0;
  char text[kTextSize] = {};
  // A failed query shows as "?" instead of throwing, unlike Normalize.
  if (mEffect.GetParameterNormalizedValue(param.id.c_str(), &normalized) != AAX_SUCCESS ||
      mEffect.GetParameterStringFromValue(param.id.c_str(), normalized, text, kTextSize) != AAX_SUCCESS)
    return "?";
  return text;
}

} // namespace varnel::host
