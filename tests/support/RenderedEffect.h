#pragma once
// One effect instance driven as a host drives it: created and initialised through the AAX
// interfaces, parameters set by the host, single-precision blocks rendered through the
// wrapper's render callback.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "config/EParams.h"
#include "platform/iplug/aax/IPlugAAX.h"
#include "plugin/Varnel.h"
#include "tests/support/FakeController.h"
#include "tests/support/NewEffect.h"

namespace testhost {

class RenderedEffect
{
public:
  RenderedEffect()
  {
    effect = NewEffect();
    if (!effect)
      std::abort();
    varnel = dynamic_cast<Varnel*>(effect);
    controller.effect = effect;
    if (!varnel || effect->Initialize(&controller) != AAX_SUCCESS ||
        effect->ResetFieldData(AAX_FIELD_INDEX(mPrivateData), privateData, sizeof(privateData)) != AAX_SUCCESS)
      std::abort();
  }
  ~RenderedEffect()
  {
    effect->Uninitialize();
    effect->Release();
  }
  RenderedEffect(const RenderedEffect&) = delete;
  RenderedEffect& operator=(const RenderedEffect&) = delete;

  // A host-visible parameter set by the host, in its own units or normalized to 0 to 1.
  bool Set(int paramIdx, double value) { return SetNormalized(paramIdx, varnel->GetParam(paramIdx)->ToNormalized(value)); }
  bool SetNormalized(int paramIdx, double normalized)
  {
    char id[12];
    std::snprintf(id, sizeof(id), "%d", paramIdx + 1);
    return effect->UpdateParameterNormalizedValue(id, normalized) == AAX_SUCCESS;
  }

  // The side-chain switch, which only the editor sets.
  void SetExternalSidechain(bool on)
  {
    varnel->GetParam(kExtSidechain)->Set(on ? 1.0 : 0.0);
    varnel->OnParamChange(kExtSidechain);
  }

  // Renders frames [start, start + n) of the stereo input (and of the side chain, when given)
  // into the outputs.
  void Render(const std::vector<float>* in[2], const std::vector<float>* side, std::vector<float>* out[2], int start,
              int n)
  {
    float* ins[2] = {const_cast<float*>(in[0]->data()) + start, const_cast<float*>(in[1]->data()) + start};
    float* outs[2] = {out[0]->data() + start, out[1]->data() + start};
    int32_t frames = n;
    int32_t bypass = 0;
    AAX_SRenderContext context{};
    context.mAudioInputs = ins;
    context.mAudioOutputs = outs;
    context.mNumSamples = &frames;
    context.mMasterBypass = &bypass;
    context.mSideChainInput = side ? const_cast<float*>(side->data()) + start : nullptr;
    context.mPrivateData = privateData;
    AAX_SRenderContext* instances[1] = {&context};
    iplug::AAX_CIPlugParameters::StaticRenderAudio(instances, instances + 1);
  }

  FakeController controller;
  AAX_IEffectParameters* effect = nullptr;
  Varnel* varnel = nullptr;

private:
  alignas(void*) unsigned char privateData[8] = {};
};

} // namespace testhost
