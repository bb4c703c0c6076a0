/*
 * Answers the plug-in's questions about the instance and holds its set requests until the host is
 * ready for them. PostSetValueRequest queues under the mutex, and DeliverPendingRequests later
 * passes the queue to the effect in the order posted. The latency takes a separate path through an
 * atomic, so reporting it never waits for that mutex.
 */
#include "host/instance/HostController.h"

namespace varnel::host {

AAX_Result HostController::GetSampleRate(float* rate) const
{
  if (!rate)
    return AAX_ERROR_NULL_OBJECT;
  *rate = mSampleRate;
  return AAX_SUCCESS;
}

AAX_Result HostController::GetInputStemFormat(AAX_EStemFormat* format) const
{
  if (!format)
    return AAX_ERROR_NULL_OBJECT;
  *format = mInputStem;
  return AAX_SUCCESS;
}

AAX_Result HostController::GetOutputStemFormat(AAX_EStemFormat* format) const
{
  if (!format)
    return AAX_ERROR_NULL_OBJECT;
  *format = mOutputStem;
  return AAX_SUCCESS;
}

AAX_Result HostController::SetSignalLatency(int32_t samples)
{
  // Pairs with the acquire load in Latency().
  mLatency.store(samples, std::memory_order_release);
  return AAX_SUCCESS;
}

AAX_Result HostController::GetSignalLatency(int32_t* samples) const
{
  if (!samples)
    return AAX_ERROR_NULL_OBJECT;
  *samples = Latency();
  return AAX_SUCCESS;
}

AAX_Result HostController::PostSetValueRequest(AAX_CParamID id, double normalized)
{
  if (!id)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  std::lock_guard lock(mMutex);
  // The id is copied into a string, so the caller's text need not outlive the call. Requests are
  // not merged: two for one parameter are both delivered, the later one last.
  mPending.emplace_back(id, normalized);
  return AAX_SUCCESS;
}

AAX_Result HostController::PostTouchRequest(AAX_CParamID id)
{
  // Touches and releases are acknowledged but not queued; only the id is checked.
  return id ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result HostController::PostReleaseRequest(AAX_CParamID id)
{
  return id ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

size_t HostController::NumPendingRequests() const
{
  std::lock_guard lock(mMutex);
  return mPending.size();
}

int HostController::DeliverPendingRequests()
{
  std::vector<std::pair<std::string, double>> requests;
  {
    std::lock_guard lock(mMutex);
    // Swapping empties the queue in one step. A request posted during delivery waits for the next
    // call and is not in the returned count; were the lock still held, posting it from this thread
    // would lock the mutex twice.
    requests.swap(mPending);
  }
  // Unlocked: an update may post further requests.
  if (mEffect)
    for (const auto& [id, normalized] : requests)
      mEffect->UpdateParameterNormalizedValue(id.c_str(), normalized);
  return static_cast<int>(requests.size());
}

} // namespace varnel::host
