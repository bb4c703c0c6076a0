/*
 * Counts references per object and live objects per process, both atomically.
 */
#include "platform/aax/CACFUnknown.h"

namespace {
std::atomic<int32_t> gActiveObjects{0};
}

CACFUnknown::CACFUnknown() { gActiveObjects.fetch_add(1, std::memory_order_relaxed); }

CACFUnknown::~CACFUnknown() { gActiveObjects.fetch_sub(1, std::memory_order_relaxed); }

uint32_t CACFUnknown::InternalAddRef() { return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t CACFUnknown::InternalRelease()
{
  // fetch_sub returns the old count, so 1 gives remaining 0. Acquire-release ordering makes other
  // threads' earlier writes visible before the delete.
  const uint32_t remaining = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (remaining == 0)
  {
    // Must precede the delete, while a derived override can still be reached.
    OnLastRelease();
    delete this;
  }
  return remaining;
}

ACFRESULT CACFUnknown::InternalQueryInterface(acfIID, void** ppOut)
{
  if (ppOut)
    *ppOut = nullptr;
  return ACF_E_NOINTERFACE;
}

int32_t CACFUnknown::GetActiveObjectCount() { return gActiveObjects.load(std::memory_order_relaxed); }
