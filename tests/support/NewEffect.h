#pragma once
// A new instance as a host makes one: the creation procedure, then its effect-parameters
// interface. The caller holds the one reference; null when either step failed.

#include "platform/aax/AAX_Interfaces.h"
#include "platform/iplug/aax/IPlugAAX.h"

namespace testhost {

inline AAX_IEffectParameters* NewEffect()
{
  IACFUnknown* unknown = iplug::IPlugAAX::Create();
  if (!unknown)
    return nullptr;
  void* iface = nullptr;
  const bool found = unknown->QueryInterface(IID_AAX_IEffectParameters, &iface) == ACF_OK;
  unknown->Release();
  return found ? static_cast<AAX_IEffectParameters*>(iface) : nullptr;
}

} // namespace testhost
