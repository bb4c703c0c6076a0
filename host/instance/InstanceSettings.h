#pragma once
// Settings a host applies to an instance before it renders: parameter values by their
// host-visible names in their own units, and the editor-only side-chain switch.

#include <string>

namespace varnel::host {

class PluginInstance;
struct HostParameter;

struct ParameterSetting
{
  std::string name;
  double value = 0.0;
  std::string context; // how the user gave it, for messages ("--set Mix=50")
};

// The parameter of that name (ignoring case); throws HostError naming `context` when unknown.
const HostParameter& ResolveParameter(const PluginInstance& instance, const std::string& name, const std::string& context);
// Converts through the instance's parameter objects and delivers the value as a host
// update; throws HostError for an unknown name or a value out of range.
void ApplySetting(PluginInstance& instance, const ParameterSetting& setting);
// Sets the editor-only side-chain switch the way a restored state does.
void SelectExternalSidechain(PluginInstance& instance);

} // namespace varnel::host
