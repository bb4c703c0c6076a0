/*
 * Applies user settings to an instance by two routes: parameters go through the parameter table as
 * host updates, while the side-chain switch is patched into the saved state.
 */
#include "host/instance/InstanceSettings.h"

#include "host/EscapedText.h"
#include "host/HostError.h"
#include "host/instance/PluginInstance.h"
#include "host/files/StateChunkLayout.h"

namespace varnel::host {

const HostParameter& ResolveParameter(const PluginInstance& instance, const std::string& name, const std::string& context)
{
  const HostParameter* param = instance.Parameters().Find(name);
  if (!param)
    throw HostError(context + ": unknown parameter " + Quoted(name) + " (known: " + instance.Parameters().KnownNames() + ")");
  return *param;
}

void ApplySetting(PluginInstance& instance, const ParameterSetting& setting)
{
  const HostParameter& param = ResolveParameter(instance, setting.name, setting.context);
  // Normalize throws before anything is delivered, so a refused value leaves the instance
  // unchanged.
  instance.SetNormalized(param, instance.Parameters().Normalize(param, setting.value, setting.context));
}

void SelectExternalSidechain(PluginInstance& instance)
{
  std::string chunk = instance.GetChunk();
  // The patch relies on a fixed state layout, so a chunk of another size is refused before it is
  // touched.
  if (chunk.size() != kStateChunkSize)
    throw HostError("--ext-sidechain: the plug-in's state has " + std::to_string(chunk.size()) + " bytes, not " +
                    std::to_string(kStateChunkSize));
  // The patched chunk is the instance's current state, not a default one, so this belongs after
  // settings that should be part of it.
  PatchStateValue(chunk, kStateExtSidechainIndex, 1.0);
  instance.SetChunk(chunk);
}

} // namespace varnel::host
