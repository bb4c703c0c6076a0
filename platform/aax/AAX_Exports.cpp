// The bundle's exported entry points. Nothing may throw across them.

#include "platform/aax/AAX_CHostServices.h"
#include "platform/aax/AAX_Init.h"
#include "platform/aax/CACFUnknown.h"
#include "platform/aax/IRunLoop.h"

ACF_EXPORT ACFRESULT ACFRegisterPlugin(IACFUnknown* pUnkHost, IACFPluginDefinition** ppPluginDefinition)
{
  try
  {
    return AAXRegisterPlugin(pUnkHost, ppPluginDefinition);
  }
  catch (...)
  {
    return ACF_E_UNEXPECTED;
  }
}

ACF_EXPORT ACFRESULT ACFRegisterComponent(IACFUnknown*, uint32_t, IACFUnknown** ppComponentDefinition)
{
  // Nulled so that a caller who overlooks the result code holds no stray pointer.
  if (ppComponentDefinition)
    *ppComponentDefinition = nullptr;
  return ACF_E_NOTIMPL;
}

ACF_EXPORT ACFRESULT ACFGetClassFactory(IACFUnknown*, acfIID, acfIID, void** ppOut)
{
  if (ppOut)
    *ppOut = nullptr;
  return ACF_E_CLASSNOTREG;
}

ACF_EXPORT ACFRESULT ACFCanUnloadNow(IACFUnknown*)
{
  // While an object lives, unloading would remove the code its virtual calls run, so ACF_FALSE
  // tells the host to wait.
  return CACFUnknown::GetActiveObjectCount() == 0 ? ACF_OK : ACF_FALSE;
}

ACF_EXPORT ACFRESULT ACFStartup(IACFUnknown* pUnkHost)
{
  try
  {
    AAX_IHostServices* services = nullptr;
    // A missing host object or a refused query is no error: startup still succeeds, with neither
    // services nor run loop. The reset discards whatever a failed query may have left in the
    // pointer.
    if (pUnkHost && pUnkHost->QueryInterface(IID_AAX_IHostServices, reinterpret_cast<void**>(&services)) != ACF_OK)
      services = nullptr;
    AAX_CHostServices::Set(services);
    iplug::SetHostRunLoop(services ? services->GetRunLoop() : nullptr);
    return ACF_OK;
  }
  catch (...)
  {
    return ACF_E_UNEXPECTED;
  }
}

ACF_EXPORT ACFRESULT ACFShutdown(IACFUnknown*)
{
  // The run loop came from the services, so it is withdrawn before them, in the reverse order of
  // ACFStartup.
  iplug::SetHostRunLoop(nullptr);
  AAX_CHostServices::Set(nullptr);
  return ACF_OK;
}

ACF_EXPORT ACFRESULT ACFGetSDKVersion(uint64_t* oSDKVersion)
{
  if (!oSDKVersion)
    return ACF_E_POINTER;
  *oSDKVersion = kAAX_SDKVersion;
  return ACF_OK;
}
