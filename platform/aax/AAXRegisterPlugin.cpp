/*
 * Has the plug-in describe its effects into the host's collection, turns exceptions into result
 * codes, and then asks the host object for the plug-in definition.
 */
#include <exception>

#include "platform/aax/AAX_CHostServices.h"
#include "platform/aax/AAX_CheckedResult.h"
#include "platform/aax/AAX_Exception.h"
#include "platform/aax/AAX_Init.h"
#include "platform/aax/AAX_VCollection.h"

ACFRESULT AAXRegisterPlugin(IACFUnknown* pUnkHost, IACFPluginDefinition** ppPluginDefinition)
{
  // Cleared first, so that an early error return leaves no stale pointer with the caller.
  if (ppPluginDefinition)
    *ppPluginDefinition = nullptr;

  AAX_ICollection* hostCollection = nullptr;
  // A failed query is not an error here; the wrapper is then built on null.
  if (pUnkHost && pUnkHost->QueryInterface(IID_AAX_ICollection, reinterpret_cast<void**>(&hostCollection)) != ACF_OK)
    hostCollection = nullptr;

  AAX_Result result = AAX_SUCCESS;
  {
    // The inner scope destroys the wrapper before the host is asked for the definition.
    AAX_VCollection collection(hostCollection);
    try
    {
      AAX_CheckedResult checked = GetEffectDescriptions(&collection);
      (void)checked;
    }
    catch (const AAX::Exception::ResultError& e)
    {
      AAX_CHostServices::Trace(AAX_eTracePriorityHost_Normal, "AAXRegisterPlugin exception caught: %s", e.what());
      // Keeps the code the exception carries; the other handlers report one general code.
      result = e.Result();
    }
    catch (const std::exception& e)
    {
      AAX_CHostServices::Trace(AAX_eTracePriorityHost_Normal, "AAXRegisterPlugin exception caught: %s", e.what());
      result = AAX_ERROR_UNKNOWN_EXCEPTION;
    }
    catch (...)
    {
      AAX_CHostServices::Trace(AAX_eTracePriorityHost_Normal, "AAXRegisterPlugin exception caught: unknown");
      result = AAX_ERROR_UNKNOWN_EXCEPTION;
    }
  }
  if (result != AAX_SUCCESS)
    return result;

  // The host's own result is returned; if either pointer is null, the call succeeds without a
  // definition.
  if (ppPluginDefinition && pUnkHost)
    return pUnkHost->QueryInterface(IID_IACFPluginDefinition, reinterpret_cast<void**>(ppPluginDefinition));
  return AAX_SUCCESS;
}
