// Binaries for bundles that a host must refuse: one without the entry points, one whose
// registration fails. Built twice, chosen by FAKE_BUNDLE_FAILING_REGISTRATION.
#include "platform/aax/AAX_Interfaces.h"

#ifdef FAKE_BUNDLE_FAILING_REGISTRATION

// Sends its reason to the host through Trace, clears the definition and returns an error, so a
// host can report both text and code. Host and definition may be null.
ACF_EXPORT ACFRESULT ACFRegisterPlugin(IACFUnknown* host, IACFPluginDefinition** definition)
{
  void* services = nullptr;
  if (host && host->QueryInterface(IID_AAX_IHostServices, &services) == ACF_OK)
    static_cast<AAX_IHostServices*>(services)->Trace(AAX_eTracePriorityHost_Normal, "AAXRegisterPlugin exception caught: unknown");
  if (definition)
    *definition = nullptr;
  return AAX_ERROR_UNKNOWN_EXCEPTION;
}
// This and the entry points below exist so that a search for the seven names succeeds and loading
// gets as far as the registration failure.
ACF_EXPORT ACFRESULT ACFRegisterComponent(IACFUnknown*, uint32_t, IACFUnknown** out)
{
  *out = nullptr;
  return ACF_E_NOTIMPL;
}
ACF_EXPORT ACFRESULT ACFGetClassFactory(IACFUnknown*, acfIID, acfIID, void** out)
{
  *out = nullptr;
  return ACF_E_CLASSNOTREG;
}
ACF_EXPORT ACFRESULT ACFCanUnloadNow(IACFUnknown*) { return ACF_OK; }
ACF_EXPORT ACFRESULT ACFStartup(IACFUnknown*) { return ACF_OK; }
ACF_EXPORT ACFRESULT ACFShutdown(IACFUnknown*) { return ACF_OK; }
ACF_EXPORT ACFRESULT ACFGetSDKVersion(uint64_t* version)
{
  *version = kAAX_SDKVersion;
  return ACF_OK;
}

#else

// Exported, so the library has a visible symbol, but under none of the names a host looks for.
extern "C" __attribute__((visibility("default"))) int NotAnEntryPoint() { return 0; }

#endif
