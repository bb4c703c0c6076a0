// The host's render through the loaded bundle must equal driving the effect directly:
// the same parameters, the same blocks, ProcessBlock on double buffers laid out as the
// framework lays them out (main inputs, side chain at index 2, a silent index 3).
#include "host/render/OfflineRender.h"
#include "host/instance/ParameterTable.h"
#include "host/instance/HostController.h"
#include "platform/iplug/aax/IPlugAAX.h"
#include "plugin/Varnel.h"
#include "tests/host/BundleFixture.h"

#include <array>
#include <cstring>

namespace varnel::host::test {
namespace {

constexpr int kRate = 48000;

// One instance of the effect linked into the test, outside any bundle.
class DirectEffect
{
public:
  // Stem formats follow the channel count: 1 gives mono, every other count gives stereo, for input
  // and output alike. They are fixed at construction, so one instance serves signals of one width.
  explicit DirectEffect(int channels)
      : mController(kRate, channels == 1 ? AAX_eStemFormat_Mono : AAX_eStemFormat_Stereo,
                    channels == 1 ? AAX_eStemFormat_Mono : AAX_eStemFormat_Stereo)
  {
    mUnknown = iplug::IPlugAAX::Create();
    void* effect = nullptr;
    mUnknown->QueryInterface(IID_AAX_IEffectParameters, &effect);
    mEffect = static_cast<AAX_IEffectParameters*>(effect);
    // The controller is given the effect first, so it already holds it if Initialize calls back.
    mController.SetEffect(mEffect);
    mEffect->Initialize(&mController);
    // ProcessBlock is called on the concrete class, so the interface pointer is cast to Varnel.
    // mVarnel points at the same object as mEffect and holds no reference of its own.
    mVarnel = dynamic_cast<Varnel*>(mEffect);
  }
  ~DirectEffect()
  {
    // Uninitialize runs while the effect still has its reference and the controller still exists:
    // mController is a member, so it is destroyed only after this body.
    mEffect->Uninitialize();
    mEffect->Release();
    mUnknown->Release();
  }

  // Takes the value in the parameter's own units, such as Mix 70, and normalizes it through the
  // table before handing it to the effect. An unknown name fails the test and returns before p is
  // used.
  void Set(const std::string& name, double value)
  {
    const ParameterTable table(*mEffect);
    const HostParameter* p = table.Find(name);
    ASSERT_NE(p, nullptr) << name;
    mEffect->UpdateParameterNormalizedValue(p->id.c_str(), table.Normalize(*p, value, name));
  }
  // Edits the effect's saved state instead of going through Set: GetChunk captures the settings
  // made so far, one field is overwritten, and SetChunk loads the record back, so earlier settings
  // survive.
  void SelectExternalSidechain()
  {
    uint32_t size = 0;
    mEffect->GetChunkSize(AAX_FourCC("VKT1"), &size);
    // Elements of max_align_t make the storage aligned for the chunk header. The + 1 makes up for
    // the division rounding down: with 32-byte elements, 100 bytes give 3 + 1 = 4 elements, or 128
    // bytes.
    std::vector<std::max_align_t> record((AAX_SPlugInChunkHeaderSize + size) / sizeof(std::max_align_t) + 1);
    auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(record.data());
    chunk->mSize = static_cast<int32_t>(size);
    mEffect->GetChunk(AAX_FourCC("VKT1"), chunk);
    const double on = 1.0;
    // memcpy writes the double into the raw bytes from offset 60 without needing that address to
    // be aligned.
    std::memcpy(chunk->mData + 60, &on, sizeof on);
    mEffect->SetChunk(AAX_FourCC("VKT1"), chunk);
  }

  // Feeds the effect block by block and gathers its output. Unused inputs stay at zero: in[1] for
  // a mono signal, in[2] without a side chain. A side chain must be at least as long as the input.
  AudioBuffer Render(const AudioBuffer& input, const AudioBuffer* sidechain, int block)
  {
    const int channels = input.NumChannels();
    const size_t frames = static_cast<size_t>(input.NumFrames());
    std::array<std::vector<double>, 4> in;
    std::array<std::vector<double>, 2> out;
    for (auto& v : in)
      v.assign(static_cast<size_t>(block), 0.0);
    for (auto& v : out)
      v.assign(static_cast<size_t>(block), 0.0);
    AudioBuffer result { kRate, input.fileFormat, std::vector<std::vector<float>>(static_cast<size_t>(channels), std::vector<float>(frames)) };
    for (size_t pos = 0; pos < frames; pos += static_cast<size_t>(block))
    {
      // The last block may be short: 12000 frames in blocks of 333 make 36 full blocks, 11988
      // frames, and a last one of 12.
      const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), frames - pos));
      for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
          in[c][i] = input.channels[c][pos + i];
      if (sidechain)
        for (int i = 0; i < n; ++i)
          in[2][i] = sidechain->channels[0][pos + i];
      double* inputs[4] = { in[0].data(), in[1].data(), in[2].data(), in[3].data() };
      double* outputs[2] = { out[0].data(), out[1].data() };
      mVarnel->ProcessBlock(inputs, outputs, n);
      // The doubles are narrowed to float because the hosted output is compared as float samples.
      for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
          result.channels[c][pos + i] = static_cast<float>(out[c][i]);
    }
    return result;
  }

private:
  HostController mController;
  IACFUnknown* mUnknown = nullptr;
  AAX_IEffectParameters* mEffect = nullptr;
  Varnel* mVarnel = nullptr;
};

using HostAgainstDirect = BundleTest;

TEST_F(HostAgainstDirect, RenderThroughTheBundleEqualsCallingTheEffect)
{
  struct Case
  {
    const char* label;
    int channels;
    int block;
    std::vector<std::pair<std::string, double>> settings;
    bool sidechain;
  };
  const Case cases[] = {
    { "defaults", 2, 512, {}, false },
    { "compressing", 2, 512, { { "Threshold", 0.8 }, { "Compression", 10.0 }, { "Output Gain", 6.0 }, { "HPF", 90.0 }, { "Mix", 70.0 } }, false },
    { "oversampled, odd block", 2, 333, { { "Threshold", 1.2 }, { "Compression", 6.0 }, { "Oversampling", 1.0 } }, false },
    { "mono", 1, 256, { { "Threshold", 0.5 }, { "Compression", 4.0 } }, false },
    { "external side chain", 2, 512, { { "Threshold", 0.5 }, { "Compression", 30.0 } }, true },
    { "bypassed by its own switch", 2, 512, { { "Bypass", 0.0 } }, false },
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.label);
    const AudioBuffer input = MakeSignal(c.channels, kRate / 4);
    const AudioBuffer key = MakeSignal(1, kRate / 4);
    RenderSettings settings = With(c.settings);
    settings.blockSize = c.block;
    settings.raw = true;
    settings.extSidechain = c.sidechain;
    const RenderOutcome hosted = Render(input, settings, c.sidechain ? &key : nullptr);

    // A new instance for each case keeps filter or gain history from leaking into the next.
    DirectEffect direct(c.channels);
    for (const auto& [name, value] : c.settings)
      direct.Set(name, value);
    if (c.sidechain)
      direct.SelectExternalSidechain();
    const AudioBuffer expected = direct.Render(input, c.sidechain ? &key : nullptr, c.block);
    // The comparison is exact, with no tolerance, so a single differing sample or a different
    // length fails the case.
    EXPECT_EQ(hosted.output.channels, expected.channels);
  }
}

} // namespace
} // namespace varnel::host::test
