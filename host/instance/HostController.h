#pragma once
// The host's controller for one instance: the sample rate, the latency the plug-in reports
// (from its render thread) and the plug-in's requests to set host parameters, which the host
// answers later on the instance's parameter thread, as a workstation answers them.

#include "platform/aax/AAX_Interfaces.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace varnel::host {

class HostController final : public AAX_IController
{
public:
  HostController(float sampleRate, AAX_EStemFormat inputStem, AAX_EStemFormat outputStem)
      : mSampleRate(sampleRate), mInputStem(inputStem), mOutputStem(outputStem)
  {
  }

  void SetEffect(AAX_IEffectParameters* effect) { mEffect = effect; }

  AAX_Result GetSampleRate(float* rate) const override;
  AAX_Result SetSignalLatency(int32_t samples) override;
  AAX_Result GetSignalLatency(int32_t* samples) const override;
  AAX_Result PostSetValueRequest(AAX_CParamID id, double normalized) override;
  AAX_Result PostTouchRequest(AAX_CParamID id) override;
  AAX_Result PostReleaseRequest(AAX_CParamID id) override;
  AAX_IEffectParameters* GetEffectParameters() override { return mEffect; }
  AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const override;
  AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const override;

  int Latency() const { return mLatency.load(std::memory_order_acquire); }
  // Answers the queued set requests with host updates; returns how many there were.
  int DeliverPendingRequests();
  size_t NumPendingRequests() const;

private:
  const float mSampleRate;
  const AAX_EStemFormat mInputStem;
  const AAX_EStemFormat mOutputStem;
  AAX_IEffectParameters* mEffect = nullptr;
  std::atomic<int32_t> mLatency { 0 };
  mutable std::mutex mMutex;
  std::vector<std::pair<std::string, double>> mPending;
};

} // namespace varnel::host
