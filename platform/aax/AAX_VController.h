/*
 * Keeps the host controller in one atomic pointer that Set may replace while other threads are
 * calling. Each forwarding method reads it once through Get and works on that copy.
 */
#pragma once
// The plug-in's side of the host controller: forwards each call, AAX_ERROR_NULL_OBJECT without one.

#include <atomic>

#include "platform/aax/AAX_Interfaces.h"

class AAX_VController
{
public:
  // The release store pairs with the acquire load in Get: a thread that sees the new pointer also
  // sees what was written before Set.
  void Set(AAX_IController* controller) { mController.store(controller, std::memory_order_release); }
  AAX_IController* Get() const { return mController.load(std::memory_order_acquire); }

  AAX_Result GetSampleRate(float* rate) const
  {
    // Testing and calling through one local copy keeps a Set(nullptr) in between from turning the
    // call into a null dereference.
    AAX_IController* c = Get();
    return c ? c->GetSampleRate(rate) : AAX_ERROR_NULL_OBJECT;
  }
  AAX_Result SetSignalLatency(int32_t samples) const
  {
    AAX_IController* c = Get();
    return c ? c->SetSignalLatency(samples) : AAX_ERROR_NULL_OBJECT;
  }
  AAX_Result GetSignalLatency(int32_t* samples) const
  {
    AAX_IController* c = Get();
    return c ? c->GetSignalLatency(samples) : AAX_ERROR_NULL_OBJECT;
  }
  AAX_Result PostSetValueRequest(AAX_CParamID id, double normalized) const
  {
    AAX_IController* c = Get();
    return c ? c->PostSetValueRequest(id, normalized) : AAX_ERROR_NULL_OBJECT;
  }
  AAX_Result PostTouchRequest(AAX_CParamID id) const
  {
    AAX_IController* c = Get();
    return c ? c->PostTouchRequest(id) : AAX_ERROR_NULL_OBJECT;
  }
  AAX_Result PostReleaseRequest(AAX_CParamID id) const
  {
    AAX_IController* c = Get();
    return c ? c->PostReleaseRequest(id) : AAX_ERROR_NULL_OBJECT;
  }

private:
  std::atomic<AAX_IController*> mController{nullptr};
};
