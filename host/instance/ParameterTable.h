#pragma once
// The instance's host-visible parameters as the host learns them through the
// effect-parameters interface: id, name, range, default, unit and steps, and conversion of a value in the
// parameter's own units to the normalised value a host delivers.

#include "platform/aax/AAX_Interfaces.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::host {

struct HostParameter
{
  std::string id;
  std::string name;
  double minValue = 0.0; // from the display texts at normalised 0 and 1
  double maxValue = 0.0;
  bool hasRange = false;
  double defaultValue = 0.0; // from the display text of the default
  bool hasDefault = false;
  std::string unit;       // the label after the number of the display text ("dB"), maybe empty
  int32_t steps = 0;      // distinct values of a stepped parameter; 0 when continuous
};

class ParameterTable
{
public:
  // Reads every host parameter but the host's own master bypass.
  explicit ParameterTable(const AAX_IEffectParameters& effect);

  const std::vector<HostParameter>& Parameters() const { return mParams; }
  // By name, ignoring case; null when unknown.
  const HostParameter* Find(std::string_view name) const;
  // "Threshold, Compression, ..." for messages.
  std::string KnownNames() const;
  // The normalised value for `value` in the parameter's own units; throws HostError
  // (mentioning `context`) when out of range or not accepted.
  double Normalize(const HostParameter& param, double value, const std::string& context) const;
  // The host's display text of the parameter's current value.
  std::string Display(const HostParameter& param) const;

private:
  const AAX_IEffectParameters& mEffect;
  std::vector<HostParameter> mParams;
};

} // namespace varnel::host
