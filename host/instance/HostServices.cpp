/*
 * Gathers the plug-in's messages and answers its interface queries. Reports and traces are
 * appended under one mutex until TakeMessages drains them. The query methods hand out pointers to
 * objects the host owns, without counting references.
 */
#include "host/instance/HostServices.h"

#include <utility>

namespace varnel::host {

AAX_Result HostServices::HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t)
{
  std::lock_guard lock(mMutex);
  mMessages.push_back(std::string("assertion \"") + (note ? note : "") + "\" failed at " + (file ? file : "?") +
                      ":" + std::to_string(line));
  return AAX_SUCCESS;
}

AAX_Result HostServices::Trace(int32_t, const char* message)
{
  std::lock_guard lock(mMutex);
  mMessages.emplace_back(message ? message : "");
  return AAX_SUCCESS;
}

std::vector<std::string> HostServices::TakeMessages()
{
  std::lock_guard lock(mMutex);
  // Emptying and returning happen under one lock, so no message is lost or returned twice.
  return std::exchange(mMessages, {});
}

ACFRESULT HostPluginDefinition::QueryInterface(acfIID iid, void** ppOut)
{
  if (!ppOut)
    return ACF_E_POINTER;
  if (iid == IID_IACFUnknown || iid == IID_IACFPluginDefinition)
  {
    *ppOut = this;
    return ACF_OK;
  }
  *ppOut = nullptr;
  return ACF_E_NOINTERFACE;
}

ACFRESULT HostUnknown::QueryInterface(acfIID iid, void** ppOut)
{
  if (!ppOut)
    return ACF_E_POINTER;
  *ppOut = nullptr;
  // Each pointer is converted to the requested interface before it becomes void*, since the caller
  // casts it straight back to that type. A result still null means no match, which is also the
  // answer for the collection outside registration.
  if (iid == IID_IACFUnknown)
    *ppOut = static_cast<IACFUnknown*>(this);
  else if (iid == IID_AAX_IHostServices)
    *ppOut = static_cast<AAX_IHostServices*>(&mServices);
  else if (iid == IID_AAX_ICollection && mCollection)
    *ppOut = mCollection;
  else if (iid == IID_IACFPluginDefinition)
    *ppOut = static_cast<IACFPluginDefinition*>(&mDefinition);
  return *ppOut ? ACF_OK : ACF_E_NOINTERFACE;
}

} // namespace varnel::host
