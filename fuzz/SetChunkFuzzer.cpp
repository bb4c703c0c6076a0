// Feeds arbitrary bytes to SetChunk on live instances, one with the editor closed and one with
// it open offscreen, and checks after every input that the restored state is sane.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/igraphics/IGraphics.h"
#include "platform/iplug/aax/IPlugAAX.h"
#include "plugin/Varnel.h"
#include "tests/support/FakeController.h"
#include "tests/support/NewEffect.h"
#include "tests/support/VarnelInspector.h"

namespace {

constexpr AAX_CTypeID kVKT1 = AAX_FourCC("VKT1");

// Aborting, rather than returning an error, is what makes the fuzzing engine record the current
// input as a crash.
void Check(bool ok, const char* what)
{
  if (!ok)
  {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// One effect together with the controller it was initialized with. The effect is given the
// controller's address, so an Instance has to stay where it was constructed; the fuzzer allocates
// each one on the heap and keeps it.
struct Instance
{
  explicit Instance(bool withEditor)
  {
    effect = testhost::NewEffect();
    Check(effect != nullptr, "instance created");
    varnel = dynamic_cast<Varnel*>(effect);
    controller.effect = effect;
    effect->Initialize(&controller);
    if (withEditor)
    {
      varnel->OpenWindow(nullptr); // offscreen
      Check(varnel->GetUI() != nullptr, "editor opened");
    }
  }

  // Wraps the raw bytes in a chunk record and restores it. Any content and any length, zero
  // included, must be accepted with AAX_SUCCESS; whether the values that result are sane is left
  // to CheckInvariants.
  void Restore(const uint8_t* data, size_t size)
  {
    // The header and the data share one allocation, so a 12-byte input takes the header size plus
    // 12 bytes, and mData runs to the end of the vector.
    std::vector<unsigned char> record(AAX_SPlugInChunkHeaderSize + size);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    chunk->mChunkID = kVKT1;
    chunk->mSize = static_cast<int32_t>(size);
    // An empty input may come with a null data pointer, which memcpy must not be given even for
    // zero bytes.
    if (size)
      std::memcpy(chunk->mData, data, size);
    Check(effect->SetChunk(kVKT1, chunk) == AAX_SUCCESS, "SetChunk succeeds");
    // Only the call's success is checked: arbitrary bytes need not equal the state that the effect
    // made of them.
    AAX_CBoolean equal = 0;
    Check(effect->CompareActiveChunk(chunk, &equal) == AAX_SUCCESS, "compare succeeds");
    // The instance lives for the whole run, so requests recorded by the controller are dropped
    // after each input.
    controller.setRequests.clear();
  }

  // Checks the state from three sides: the host parameters, the fields read through the inspector,
  // and the chunk the effect saves. An open editor adds its size and scale.
  void CheckInvariants()
  {
    for (int i = 0; i < kNumParams; ++i)
    {
      const iplug::IParam* p = varnel->GetParam(i);
      const double v = p->Value();
      Check(std::isfinite(v), "parameter finite");
      Check(v >= p->GetMin() && v <= p->GetMax(), "parameter within its range");
      // A stepped parameter must hold a whole number: 1.0 passes, 0.5 aborts.
      if (p->Stepped())
        Check(v == std::round(v), "stepped parameter on a step");
    }

    VarnelInspector fields(*varnel);
    const double threshold = fields.mThreshold.load();
    const double compression = fields.mCompression.load();
    const double outputGain = fields.mOutputGain.load();
    const double hpf = fields.mHPF.load();
    const double mix = fields.mMix.load();
    Check(threshold >= -1.0 && threshold <= 3.0, "threshold field");
    Check(compression >= 1.0 && compression <= 100.0, "compression field");
    // The tolerance of 1e-12 admits a gain that rounding has put just outside 0.1 to 10.
    Check(outputGain >= 0.1 - 1e-12 && outputGain <= 10.0 + 1e-12, "output gain field");
    Check(hpf >= 20.0 && hpf <= 500.0, "high-pass field");
    Check(mix >= 0.0 && mix <= 1.0, "mix field");
    const int32_t ext = fields.mExtSidechain.load();
    const int32_t engaged = fields.mEngaged.load();
    Check(ext == 0 || ext == 1, "side-chain field");
    Check(engaged == 0 || engaged == 1, "engaged field");
    const OversamplingSetting os = fields.mOversampling.load();
    // Factor and latency are loaded as one value and must belong together: 0 with 0, or 2 with 64.
    // A mix such as 2 with 0 fails.
    Check((os.factor == 0 && os.latency == 0) || (os.factor == 2 && os.latency == 64), "oversampling field");

    // The saved state reads back what the parameters hold, with a finite scale.
    uint32_t size = 0;
    Check(effect->GetChunkSize(kVKT1, &size) == AAX_SUCCESS && size == 84, "chunk size");
    std::vector<unsigned char> record(AAX_SPlugInChunkHeaderSize + size);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    Check(effect->GetChunk(kVKT1, chunk) == AAX_SUCCESS && chunk->mSize == 84, "chunk saved");
    // The scale is the four bytes at offset 8 of the saved data; memcpy reads them without relying
    // on alignment.
    float scale = 0.f;
    std::memcpy(&scale, chunk->mData + 8, sizeof(scale));
    Check(std::isfinite(scale), "editor scale finite");
    AAX_CBoolean equal = 0;
    // Unlike in Restore, equality is required here, because the chunk was saved from this very
    // state.
    Check(effect->CompareActiveChunk(chunk, &equal) == AAX_SUCCESS && equal == 1, "saved chunk compares equal");

    if (const iplug::igraphics::IGraphics* ui = varnel->GetUI())
    {
      Check(ui->Width() >= varnel->GetMinWidth() && ui->Width() <= varnel->GetMaxWidth(), "editor width");
      Check(ui->Height() >= varnel->GetMinHeight() && ui->Height() <= varnel->GetMaxHeight(), "editor height");
      Check(ui->GetDrawScale() >= 0.5f && ui->GetDrawScale() <= 2.f, "editor scale");
    }
  }

  testhost::FakeController controller;
  AAX_IEffectParameters* effect = nullptr;
  Varnel* varnel = nullptr;
};

} // namespace

// Both instances get every input in turn, and their state carries over, so a failure can depend on
// inputs that came before.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // Live for the whole run, like instances in a host session.
  static Instance* closed = new Instance(false);
  static Instance* open = new Instance(true);
  for (Instance* instance : {closed, open})
  {
    instance->Restore(data, size);
    instance->CheckInvariants();
  }
  return 0;
}
