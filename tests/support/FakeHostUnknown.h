#pragma once
// The host object handed to the entry points: answers the collection, the host services and
// the plug-in definition when it has them.

#include "platform/aax/AAX_Interfaces.h"

namespace testhost {

struct FakePluginDefinition : IACFPluginDefinition
{
  ACFRESULT QueryInterface(acfIID, void** out) override
  {
    *out = nullptr;
    return ACF_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }
  uint32_t refs = 1;
};

struct FakeHostUnknown : IACFUnknown
{
  ACFRESULT QueryInterface(acfIID iid, void** out) override
  {
    *out = nullptr;
    if (iid == IID_AAX_ICollection && collection)
      *out = collection;
    else if (iid == IID_AAX_IHostServices && services)
      *out = services;
    else if (iid == IID_IACFPluginDefinition)
    {
      definition.AddRef();
      *out = static_cast<IACFPluginDefinition*>(&definition);
    }
    return *out ? ACF_OK : ACF_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }

  AAX_ICollection* collection = nullptr;
  AAX_IHostServices* services = nullptr;
  FakePluginDefinition definition;
};

} // namespace testhost
