#pragma once
// Reference counting for the bundle's host-visible objects. The last Release deletes the object
// through its virtual destructor. A process-wide count of live objects answers ACFCanUnloadNow.

#include <atomic>
#include <cstdint>

#include "platform/aax/AAX_Interfaces.h"

class CACFUnknown
{
public:
  CACFUnknown();
  virtual ~CACFUnknown();
  CACFUnknown(const CACFUnknown&) = delete;
  CACFUnknown& operator=(const CACFUnknown&) = delete;

  uint32_t InternalAddRef();
  uint32_t InternalRelease();
  // Answers the interfaces the object implements; the base answers none.
  virtual ACFRESULT InternalQueryInterface(acfIID iid, void** ppOut);

  static int32_t GetActiveObjectCount();

protected:
  // Runs once the last reference is gone, before the deleting destructor: the place to stop
  // anything (timers on other threads) that could still reach the object while it is destroyed.
  virtual void OnLastRelease() {}

private:
  std::atomic<uint32_t> mRefCount{1}; // the creator holds the first reference
};
