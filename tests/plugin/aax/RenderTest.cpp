/*
 * Renders audio through the static render callback with a hand-built context and checks the master
 * bypass. A first normal block makes the plug-in report its latency; then two bypassed blocks must
 * give back the input late by that many samples, otherwise unchanged, with the effect not run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/iplug/aax/IPlugAAX.h"
#include "plugin/Varnel.h"
#include "tests/support/FakeController.h"
#include "tests/support/NewEffect.h"
#include "tests/support/VarnelInspector.h"

namespace {

// A ramp from -0.2 to about 0.3 that repeats after 500 samples. The value depends on i + offset
// alone, so blocks with successive offsets join into one longer signal.
std::vector<float> Signal(int n, int offset)
{
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    v[static_cast<size_t>(i)] = 0.001f * static_cast<float>((i + offset) % 500) - 0.2f;
  return v;
}

TEST(VarnelRender, MasterBypassDelaysByTheReportedLatencyWithoutProcessing)
{
  testhost::FakeController controller;
  AAX_IEffectParameters* effect = testhost::NewEffect();
  ASSERT_NE(effect, nullptr);
  auto* varnel = dynamic_cast<Varnel*>(effect);
  controller.effect = effect;
  ASSERT_EQ(effect->Initialize(&controller), AAX_SUCCESS);
  alignas(void*) unsigned char privateData[8] = {};
  // Prepares the private block that each render context then points to, so it must come before the
  // first render.
  ASSERT_EQ(effect->ResetFieldData(AAX_FIELD_INDEX(mPrivateData), privateData, sizeof(privateData)), AAX_SUCCESS);

  int32_t bypass = 0;
  auto render = [&](int n, int offset) {
    // The right channel is shifted by 7 samples so that swapped channels would show.
    std::vector<float> left = Signal(n, offset), right = Signal(n, offset + 7);
    std::vector<float> outL(static_cast<size_t>(n)), outR(static_cast<size_t>(n));
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outL.data(), outR.data()};
    AAX_SRenderContext context{};
    context.mAudioInputs = in;
    context.mAudioOutputs = out;
    context.mNumSamples = &n;
    context.mMasterBypass = &bypass;
    context.mPrivateData = privateData;
    AAX_SRenderContext* instances[1] = {&context};
    iplug::AAX_CIPlugParameters::StaticRenderAudio(instances, instances + 1);
    return std::vector<std::vector<float>>{outL, outR};
  };

  ASSERT_EQ(effect->UpdateParameterNormalizedValue("9", 1.0), AAX_SUCCESS); // oversampling on
  render(128, 0);
  EXPECT_EQ(controller.latencies, std::vector<int32_t>{64});

  VarnelInspector fields(*varnel);
  const size_t meterReadings = fields.mMeterQueue.ElementsAvailable();
  bypass = 1;
  const auto first = render(100, 1000);
  const auto second = render(100, 1100);
  EXPECT_EQ(fields.mMeterQueue.ElementsAvailable(), meterReadings); // the effect was not called
  EXPECT_EQ(controller.latencies, std::vector<int32_t>{64});

  const std::vector<float> inL = Signal(200, 1000), inR = Signal(200, 1007);
  for (size_t i = 0; i < 200; ++i)
  {
    // The delay starts silent and runs across the block edge: output 163, which is sample 63 of
    // the second block, is input 99 from the first.
    const float expectedL = i < 64 ? 0.f : inL[i - 64];
    const float expectedR = i < 64 ? 0.f : inR[i - 64];
    ASSERT_EQ((i < 100 ? first : second)[0][i % 100], expectedL) << i;
    ASSERT_EQ((i < 100 ? first : second)[1][i % 100], expectedR) << i;
  }

  effect->Uninitialize();
  EXPECT_EQ(effect->Release(), 0u);
}

} // namespace
