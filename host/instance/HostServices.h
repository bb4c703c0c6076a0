#pragma once
// The host objects a bundle reaches at start-up and registration: the host services
// (assertion reports, traces, the main run loop) and the host's IACFUnknown, which hands
// out the services, the collection to fill and the plug-in definition.

#include "platform/aax/AAX_Interfaces.h"

#include <mutex>
#include <string>
#include <vector>

namespace varnel::host {

class HostServices final : public AAX_IHostServices
{
public:
  explicit HostServices(iplug::IRunLoop* loop) : mLoop(loop) {}

  AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) override;
  AAX_Result Trace(int32_t priority, const char* message) override;
  iplug::IRunLoop* GetRunLoop() override { return mLoop; }

  // Assertion reports and traces received so far, oldest first; clears them.
  std::vector<std::string> TakeMessages();

private:
  iplug::IRunLoop* mLoop;
  std::mutex mMutex;
  std::vector<std::string> mMessages;
};

// Owned by the host, so reference counting is a formality.
class HostPluginDefinition final : public IACFPluginDefinition
{
public:
  ACFRESULT QueryInterface(acfIID iid, void** ppOut) override;
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
};

class HostUnknown final : public IACFUnknown
{
public:
  explicit HostUnknown(HostServices& services) : mServices(services) {}

  // The collection handed out during the next registration; null outside it.
  void SetCollection(AAX_ICollection* collection) { mCollection = collection; }
  HostPluginDefinition* Definition() { return &mDefinition; }

  ACFRESULT QueryInterface(acfIID iid, void** ppOut) override;
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }

private:
  HostServices& mServices;
  AAX_ICollection* mCollection = nullptr;
  HostPluginDefinition mDefinition;
};

} // namespace varnel::host
