/*
 * Stands in for the host's controller: it answers queries from public fields that a test sets
 * beforehand and appends the plug-in's requests to logs the test reads afterwards. Requests are
 * only recorded, not carried out, and every call returns success.
 */
#pragma once
// A controller for tests: fixed sample rate and stem formats, and a log of what the plug-in asked.

#include <string>
#include <utility>
#include <vector>

#include "platform/aax/AAX_Interfaces.h"

namespace testhost {

struct FakeController : AAX_IController
{
  AAX_Result GetSampleRate(float* rate) const override
  {
    // Counts reads even though the method is const, which is why the counter is mutable.
    ++sampleRateReads;
    *rate = sampleRate;
    return AAX_SUCCESS;
  }
  AAX_Result SetSignalLatency(int32_t samples) override
  {
    latencies.push_back(samples);
    return AAX_SUCCESS;
  }
  // Gives back the latest latency that was set, or 0 before the first one.
  AAX_Result GetSignalLatency(int32_t* samples) const override
  {
    *samples = latencies.empty() ? 0 : latencies.back();
    return AAX_SUCCESS;
  }
  AAX_Result PostSetValueRequest(AAX_CParamID id, double normalized) override
  {
    setRequests.emplace_back(id, normalized);
    return AAX_SUCCESS;
  }
  AAX_Result PostTouchRequest(AAX_CParamID id) override
  {
    // Touches and releases share one list, so a test can check their order.
    touches.push_back(std::string("touch ") + id);
    return AAX_SUCCESS;
  }
  AAX_Result PostReleaseRequest(AAX_CParamID id) override
  {
    touches.push_back(std::string("release ") + id);
    return AAX_SUCCESS;
  }
  AAX_IEffectParameters* GetEffectParameters() override { return effect; }
  AAX_Result GetInputStemFormat(AAX_EStemFormat* f) const override
  {
    *f = inputStem;
    return AAX_SUCCESS;
  }
  AAX_Result GetOutputStemFormat(AAX_EStemFormat* f) const override
  {
    *f = outputStem;
    return AAX_SUCCESS;
  }

  float sampleRate = 48000.f;
  AAX_EStemFormat inputStem = AAX_eStemFormat_Stereo;
  AAX_EStemFormat outputStem = AAX_eStemFormat_Stereo;
  // Not owned; null until a test sets it.
  AAX_IEffectParameters* effect = nullptr;
  mutable int sampleRateReads = 0;
  std::vector<int32_t> latencies;
  std::vector<std::pair<std::string, double>> setRequests;
  std::vector<std::string> touches;
};

} // namespace testhost
