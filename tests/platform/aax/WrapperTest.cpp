/*
 * Runs the AAX wrapper around TestPlug the way a host would, from creation to release. A helper
 * builds an instance, passes it a fake controller and fills its private data, and render calls
 * then find the plug-in through that data. The tests look at both directions: host values and
 * audio reaching the plug-in, and latency, edits and custom data reaching the host. The timer, the
 * failure flags and the live-object count are shared by the whole process, so tests that change
 * them put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/aax/CACFUnknown.h"
#include "platform/aax/IRunLoop.h"
#include "platform/iplug/aax/IPlugAAX.h"
#include "platform/iplug/aax/NChanDelayLine.h"
#include "tests/support/FakeController.h"
#include "tests/platform/aax/TestPlug.h"

namespace {

using testhost::FakeController;
using testplug::TestPlug;

// One instance as a host makes it: procedure 0, Initialize, the private data, then renders.
class Instance
{
public:
  explicit Instance(AAX_EStemFormat stem = AAX_eStemFormat_Stereo)
  {
    // The formats must be set before Initialize receives the controller.
    controller.inputStem = controller.outputStem = stem;
    IACFUnknown* unknown = iplug::IPlugAAX::Create();
    EXPECT_NE(unknown, nullptr);
    void* params = nullptr;
    EXPECT_EQ(unknown->QueryInterface(IID_AAX_IEffectParameters, &params), ACF_OK);
    unknown->Release(); // the interface reference keeps it
    effect = static_cast<AAX_IEffectParameters*>(params);
    // A borrowed view of the same object for looking inside it. It holds no reference, so it is
    // valid only as long as effect is.
    plug = dynamic_cast<TestPlug*>(effect);
    controller.effect = effect;
    EXPECT_EQ(effect->Initialize(&controller), AAX_SUCCESS);
    // Fills the private data that the static render function uses to reach this instance; with
    // zeros in it, rendering does nothing.
    EXPECT_EQ(effect->ResetFieldData(AAX_FIELD_INDEX(mPrivateData), privateData, sizeof(privateData)), AAX_SUCCESS);
  }
  ~Instance()
  {
    // Uninitialize comes first, while the object is surely alive. The controller is a member and
    // is destroyed only after this body.
    effect->Uninitialize();
    effect->Release();
  }

  // Renders inputs (one vector per main channel); returns the host's output channels.
  std::vector<std::vector<float>> Render(std::vector<std::vector<float>> inputs, const std::vector<float>* sideChain = nullptr,
                                         int32_t* bypass = nullptr)
  {
    // The block length comes from the first channel, so all channels, and a side chain if given,
    // need the same number of samples. The context keeps a pointer to this local, not a copy.
    int32_t n = static_cast<int32_t>(inputs[0].size());
    std::vector<float*> in;
    for (auto& channel : inputs)
      in.push_back(channel.data());
    // The value -99 marks samples that the render call did not write. Two channels exist even for
    // a mono instance, which lets a test prove that the second stays untouched.
    std::vector<std::vector<float>> out(2, std::vector<float>(static_cast<size_t>(n), -99.f));
    float* outPtrs[2] = {out[0].data(), out[1].data()};
    std::vector<float> sc = sideChain ? *sideChain : std::vector<float>{};
    AAX_SRenderContext context{};
    context.mAudioInputs = in.data();
    context.mAudioOutputs = outPtrs;
    context.mNumSamples = &n;
    context.mSideChainInput = sideChain ? sc.data() : nullptr;
    context.mMasterBypass = bypass;
    context.mPrivateData = privateData;
    AAX_SRenderContext* instances[1] = {&context};
    // The instance list is passed as begin and end pointers, here a range of one.
    iplug::AAX_CIPlugParameters::StaticRenderAudio(instances, instances + 1);
    return out;
  }

  FakeController controller;
  AAX_IEffectParameters* effect = nullptr;
  TestPlug* plug = nullptr;
  // The alignment allows a pointer to be stored in these bytes.
  alignas(void*) unsigned char privateData[8] = {};
};

// Rises by a quarter per sample: Ramp(5, 1) is 1, 1.25, 1.5, 1.75, 2. From whole starting values
// these are exact in float, so results can be compared with equality.
std::vector<float> Ramp(int n, float start)
{
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    v[static_cast<size_t>(i)] = start + 0.25f * static_cast<float>(i);
  return v;
}

// Lists the IDs in host index order, which is also the order the tests compare.
std::vector<std::string> HostParamIDs(AAX_IEffectParameters* effect)
{
  int32_t n = 0;
  effect->GetNumberOfParameters(&n);
  std::vector<std::string> ids;
  for (int32_t i = 0; i < n; ++i)
  {
    char id[32];
    EXPECT_EQ(effect->GetParameterIDFromIndex(i, id, sizeof(id)), AAX_SUCCESS);
    ids.push_back(id);
  }
  return ids;
}

TEST(Create, FailedConstructionGivesNoObjectAndLeavesNothingAlive)
{
  const int32_t before = CACFUnknown::GetActiveObjectCount();
  // Makes the factory throw std::bad_alloc; Create has to turn that into a null result. The flag
  // is cleared right after, as it would break later tests.
  testplug::gFailCreation = true;
  EXPECT_EQ(iplug::IPlugAAX::Create(), nullptr);
  testplug::gFailCreation = false;
  EXPECT_EQ(CACFUnknown::GetActiveObjectCount(), before);

  IACFUnknown* unknown = iplug::IPlugAAX::Create();
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(CACFUnknown::GetActiveObjectCount(), before + 1);
  void* gui = nullptr;
  // The effect object does not offer the GUI interface, and the failed query must add no
  // reference, or the release below would not reach 0.
  EXPECT_EQ(unknown->QueryInterface(IID_AAX_IEffectGUI, &gui), ACF_E_NOINTERFACE);
  EXPECT_EQ(unknown->Release(), 0u);
  EXPECT_EQ(CACFUnknown::GetActiveObjectCount(), before);
}

TEST(Create, TimerStopsBeforeTheLastReleaseDestroysTheInstance)
{
  struct Loop : iplug::IRunLoop
  {
    // Counts the running timers instead of storing them, so 0 at the end means that each start was
    // matched by a removal.
    int AddTimer(Interval, Callback, void*) override { return ++timers; }
    void RemoveTimer(int) override { --timers; }
    int AddFdWatch(int, Callback, void*) override { return 0; }
    void RemoveFdWatch(int) override {}
    int timers = 0;
  } loop;
  iplug::SetHostRunLoop(&loop);
  testplug::gStartTimer = true;
  IACFUnknown* unknown = iplug::IPlugAAX::Create();
  testplug::gStartTimer = false;
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(loop.timers, 1);
  // Preset to the opposite of the expected value, so a false afterwards can only come from the
  // destructor.
  testplug::gTimerRanAtDestruction = true;
  EXPECT_EQ(unknown->Release(), 0u);
  EXPECT_FALSE(testplug::gTimerRanAtDestruction);
  EXPECT_EQ(loop.timers, 0);
  iplug::SetHostRunLoop(nullptr);
}

TEST(EffectInit, HostParametersForTypedParametersSampleRateOnceThenReset)
{
  Instance instance;
  // IDs are the parameter index plus one. Index 1 has no type and is skipped, but its number is
  // not reused, so the list goes from "1" to "3".
  EXPECT_EQ(HostParamIDs(instance.effect), (std::vector<std::string>{"MasterBypass", "1", "3"}));
  char name[32];
  EXPECT_EQ(instance.effect->GetParameterName("3", name, sizeof(name)), AAX_SUCCESS);
  EXPECT_STREQ(name, "Switch");
  EXPECT_EQ(instance.effect->GetParameterName("2", name, sizeof(name)), AAX_ERROR_INVALID_PARAMETER_ID);
  // The rate is read from the controller a single time, and the reset that follows already sees
  // it.
  EXPECT_EQ(instance.controller.sampleRateReads, 1);
  EXPECT_EQ(instance.plug->GetSampleRate(), 48000.0);
  EXPECT_EQ(instance.plug->events, std::vector<std::string>{"reset 48000.000000"});
  // Setting up the host parameters must not look like a change to the plug-in.
  EXPECT_TRUE(instance.plug->paramChanges.empty());
  double normalized = -1.0;
  EXPECT_EQ(instance.effect->GetParameterNormalizedValue("3", &normalized), AAX_SUCCESS);
  EXPECT_EQ(normalized, 1.0);
}

TEST(HostUpdate, StoresThroughShapeStepAndRangeThenNotifies)
{
  struct Case
  {
    const char* id;
    double normalized;
    int index;
    double value;
  };
  // Gain maps 0.123 to -7.54, not to the nearest 0.1 step. Values outside 0..1 stop at the ends of
  // the range, so 1.7 gives 10 and -3 gives -10. The integer rounds: 0.4 becomes 0 and 0.6 becomes
  // 1.
  const Case cases[] = {
    {"1", 0.5, testplug::kGain, 0.0},
    {"1", 0.123, testplug::kGain, -10.0 + 20.0 * 0.123}, // doubles are not stepped
    {"1", 1.7, testplug::kGain, 10.0},
    {"1", -3.0, testplug::kGain, -10.0},
    {"3", 0.4, testplug::kSwitch, 0.0},
    {"3", 0.6, testplug::kSwitch, 1.0},
  };
  Instance instance;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.normalized));
    instance.plug->paramChanges.clear();
    EXPECT_EQ(instance.effect->UpdateParameterNormalizedValue(c.id, c.normalized), AAX_SUCCESS);
    EXPECT_EQ(instance.plug->GetParam(c.index)->Value(), c.value);
    EXPECT_EQ(instance.plug->paramChanges, std::vector<int>{c.index});
  }

  instance.plug->paramChanges.clear();
  // The untyped parameter has no host ID, so "2" is refused like any unknown one.
  EXPECT_EQ(instance.effect->UpdateParameterNormalizedValue("2", 1.0), AAX_ERROR_INVALID_PARAMETER_ID);
  // IDs are compared as text, so a leading zero makes this a different, unknown ID.
  EXPECT_EQ(instance.effect->UpdateParameterNormalizedValue("01", 1.0), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(instance.effect->UpdateParameterNormalizedValue(nullptr, 1.0), AAX_ERROR_INVALID_PARAMETER_ID);
  // NaN cannot be clamped to a range, so it is refused as an argument while the ID itself is
  // valid.
  EXPECT_EQ(instance.effect->UpdateParameterNormalizedValue("1", std::numeric_limits<double>::quiet_NaN()),
            AAX_ERROR_INVALID_ARGUMENT);
  // Still the value from the last Gain case above, so the refused calls stored nothing.
  EXPECT_EQ(instance.plug->GetParam(testplug::kGain)->Value(), -10.0);
  EXPECT_TRUE(instance.plug->paramChanges.empty());
}

TEST(HostUpdate, ValuesByTextInTheParametersUnits)
{
  Instance instance;
  double normalized = -1.0;
  EXPECT_EQ(instance.effect->GetParameterValueFromString("1", &normalized, "-5 dB"), AAX_SUCCESS);
  // -5 in -10..10 is 5 of 20 units, or 0.25.
  EXPECT_EQ(normalized, 0.25);
  // A unit without a number does not convert.
  EXPECT_EQ(instance.effect->GetParameterValueFromString("1", &normalized, "dB"), AAX_ERROR_INVALID_STRING_CONVERSION);
  EXPECT_EQ(instance.effect->GetParameterValueFromString("MasterBypass", &normalized, "on"), AAX_SUCCESS);
  EXPECT_EQ(normalized, 1.0);
  char text[32];
  EXPECT_EQ(instance.effect->GetParameterStringFromValue("1", 0.25, text, sizeof(text)), AAX_SUCCESS);
  EXPECT_STREQ(text, "-5.0 dB");
  // A size of 3 leaves room for two characters and the terminator, so "-5.0 dB" is cut to "-5" and
  // still counts as success.
  EXPECT_EQ(instance.effect->GetParameterStringFromValue("1", 0.25, text, 3), AAX_SUCCESS);
  EXPECT_STREQ(text, "-5");
}

TEST(HostParameters, DefaultsAndStepsAsTheFrameworkParametersDefineThem)
{
  struct Case
  {
    const char* id;
    double defaultNormalized;
    int32_t steps; // 0: continuous
  };
  // Gain's default of 0 dB is the middle of -10..10, hence 0.5.
  const Case cases[] = {
    {"1", 0.5, 0},          // a double is not stepped, whatever its step
    {"3", 1.0, 2},          // an integer 0..1: two values
    {"MasterBypass", 0.0, 2},
  };
  Instance instance;
  // A value set by the host changes the value, never the default.
  EXPECT_EQ(instance.effect->UpdateParameterNormalizedValue("1", 0.9), AAX_SUCCESS);
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.id);
    double normalized = -1.0;
    int32_t steps = -1;
    EXPECT_EQ(instance.effect->GetParameterDefaultNormalizedValue(c.id, &normalized), AAX_SUCCESS);
    EXPECT_EQ(normalized, c.defaultNormalized);
    EXPECT_EQ(instance.effect->GetParameterNumberOfSteps(c.id, &steps), AAX_SUCCESS);
    EXPECT_EQ(steps, c.steps);
    // With a known ID, a missing output pointer is the error reported; an unknown ID gives its own
    // code further down.
    EXPECT_EQ(instance.effect->GetParameterDefaultNormalizedValue(c.id, nullptr), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(instance.effect->GetParameterNumberOfSteps(c.id, nullptr), AAX_ERROR_NULL_OBJECT);
  }
  double normalized = 0.0;
  int32_t steps = 0;
  EXPECT_EQ(instance.effect->GetParameterDefaultNormalizedValue("2", &normalized), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(instance.effect->GetParameterNumberOfSteps("2", &steps), AAX_ERROR_INVALID_PARAMETER_ID);
}

TEST(TowardsHost, EditorChangesPostRequestsOnlyForHostParameters)
{
  Instance instance;
  // The untyped parameter can be changed by the editor, but the host does not know it, so no
  // request may be posted for it. The same holds for the end of its edit gesture below.
  instance.plug->SendParameterValueFromUI(testplug::kHidden, 1.0);
  instance.plug->SendParameterValueFromUI(testplug::kGain, 0.75);
  instance.plug->BeginInformHostOfParamChangeFromUI(testplug::kGain);
  instance.plug->EndInformHostOfParamChangeFromUI(testplug::kHidden);
  ASSERT_EQ(instance.controller.setRequests.size(), 1u);
  EXPECT_EQ(instance.controller.setRequests[0].first, "1");
  EXPECT_EQ(instance.controller.setRequests[0].second, 0.75);
  EXPECT_EQ(instance.controller.touches, std::vector<std::string>{"touch 1"});
  // A refused ID must not reach the controller either, so the number of requests stays at one.
  EXPECT_EQ(instance.effect->SetParameterNormalizedValue("2", 0.5), AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(instance.controller.setRequests.size(), 1u);
}

TEST(Render, HostChannelsBecomeDoublesWithTheSideChainAtIndexTwo)
{
  Instance instance;
  const std::vector<float> sideChain = Ramp(8, -1.f);
  const auto out = instance.Render({Ramp(8, 0.1f), Ramp(8, 0.3f)}, &sideChain);
  const auto& in = instance.plug->lastInputs;
  for (size_t i = 0; i < 8; ++i)
  {
    // Widening a float to double is exact, so the samples can be compared with equality. The
    // outputs are doubled as doubles and then narrowed to float again, as the expected values do.
    EXPECT_EQ(in[0][i], static_cast<double>(Ramp(8, 0.1f)[i]));
    EXPECT_EQ(in[1][i], static_cast<double>(Ramp(8, 0.3f)[i]));
    EXPECT_EQ(in[2][i], static_cast<double>(sideChain[i]));
    // The side chain has one channel and fills index 2, so the fourth input stays silent.
    EXPECT_EQ(in[3][i], 0.0);
    EXPECT_EQ(out[0][i], static_cast<float>(2.0 * in[0][i]));
    EXPECT_EQ(out[1][i], static_cast<float>(2.0 * in[1][i]));
  }
  EXPECT_TRUE(instance.plug->IsChannelConnected(iplug::kInput, 2));

  // A later block without a side chain reads silence, not the last block's side chain.
  instance.Render({Ramp(8, 0.f), Ramp(8, 0.f)});
  for (size_t i = 0; i < 8; ++i)
    EXPECT_EQ(instance.plug->lastInputs[2][i], 0.0);
  EXPECT_FALSE(instance.plug->IsChannelConnected(iplug::kInput, 2));
}

TEST(Render, MonoReadsZerosOnTheSecondChannelAndWritesOneOutput)
{
  Instance instance(AAX_eStemFormat_Mono);
  const auto out = instance.Render({Ramp(4, 1.f)});
  EXPECT_EQ(instance.plug->NChannelsConnected(iplug::kOutput), 1);
  EXPECT_EQ(instance.plug->lastInputs[1], std::vector<double>(4, 0.0));
  // The last ramp sample is 1.75, so the output is 3.5.
  EXPECT_EQ(out[0][3], static_cast<float>(2.0 * (1.f + 0.75f)));
  // The marker value is still there, so the second output was not written.
  EXPECT_EQ(out[1], std::vector<float>(4, -99.f));
}

TEST(Render, LongerBlockGrowsTheBuffersAndResetsFirst)
{
  Instance instance;
  // Drops the reset from initialization, so the first one listed below comes from the growing
  // buffers.
  instance.plug->events.clear();
  instance.Render({Ramp(32, 0.f), Ramp(32, 0.f)});
  instance.Render({Ramp(16, 0.f), Ramp(16, 0.f)});
  const std::vector<float> sideChain = Ramp(64, 2.f);
  instance.Render({Ramp(64, 0.f), Ramp(64, 0.f)}, &sideChain);
  // 32 and 64 samples exceed what was allocated and cause a reset before processing. The block of
  // 16 fits into the buffers for 32 and causes none.
  EXPECT_EQ(instance.plug->events, (std::vector<std::string>{"reset 48000.000000", "process 32", "process 16",
                                                             "reset 48000.000000", "process 64"}));
  EXPECT_EQ(instance.plug->GetBlockSize(), 64);

  // Growing zeroes the buffers, so a side chain from before the growth is gone.
  instance.Render({Ramp(128, 0.f), Ramp(128, 0.f)});
  EXPECT_EQ(instance.plug->lastInputs[2], std::vector<double>(128, 0.0));
}

TEST(Render, MasterBypassDelaysInputByTheLatencyWithoutProcessing)
{
  Instance instance;
  // The plug-in reports this at the end of its next processed block, so one normal render has to
  // come before the bypassed ones.
  instance.plug->latencyToSet = 3;
  instance.Render({Ramp(8, 0.f), Ramp(8, 0.f)});
  EXPECT_EQ(instance.controller.latencies, std::vector<int32_t>{3});
  EXPECT_EQ(instance.plug->GetLatency(), 3);

  instance.plug->events.clear();
  int32_t bypass = 1;
  const auto first = instance.Render({Ramp(5, 1.f), Ramp(5, 2.f)}, nullptr, &bypass);
  const auto second = instance.Render({Ramp(5, 3.f), Ramp(5, 4.f)}, nullptr, &bypass);
  // The bypassed blocks must not reach ProcessBlock at all, nor cause a reset.
  EXPECT_TRUE(instance.plug->events.empty());
  // Three zeros come first, then the input three samples late and continuing across the block
  // border: the second block starts with 1.5, 1.75 and 2 from the first. The zeros also show that
  // the normally processed block did not enter the delay, or 1.25, 1.5 and 1.75 would stand there.
  const std::vector<float> left{0.f, 0.f, 0.f, 1.f, 1.25f, 1.5f, 1.75f, 2.f, 3.f, 3.25f};
  const std::vector<float> right{0.f, 0.f, 0.f, 2.f, 2.25f, 2.5f, 2.75f, 3.f, 4.f, 4.25f};
  for (size_t i = 0; i < 10; ++i)
  {
    // Joins the two blocks of five: sample 7 is second[0][2].
    EXPECT_EQ((i < 5 ? first : second)[0][i % 5], left[i]) << i;
    EXPECT_EQ((i < 5 ? first : second)[1][i % 5], right[i]) << i;
  }

  // The host parameter bypasses as well; without latency the copy is immediate.
  instance.plug->SetLatency(0);
  EXPECT_EQ(instance.effect->UpdateParameterNormalizedValue(kAAX_ParamID_MasterBypass, 1.0), AAX_SUCCESS);
  const auto direct = instance.Render({Ramp(4, 5.f), Ramp(4, 6.f)});
  EXPECT_EQ(direct[0], Ramp(4, 5.f));
  EXPECT_EQ(direct[1], Ramp(4, 6.f));
  EXPECT_TRUE(instance.plug->events.empty());
  // Clearing the parameter must bring processing back, so the same block now leaves a process
  // entry.
  EXPECT_EQ(instance.effect->UpdateParameterNormalizedValue(kAAX_ParamID_MasterBypass, 0.0), AAX_SUCCESS);
  instance.Render({Ramp(4, 5.f), Ramp(4, 6.f)});
  EXPECT_EQ(instance.plug->events, std::vector<std::string>{"process 4"});
}

TEST(Render, WithoutPrivateDataNothingRuns)
{
  Instance instance;
  instance.plug->events.clear();
  // Clears the link to the instance, as if the host rendered before the field was filled.
  std::memset(instance.privateData, 0, sizeof(instance.privateData));
  instance.Render({Ramp(4, 0.f), Ramp(4, 0.f)});
  EXPECT_TRUE(instance.plug->events.empty());
}

TEST(CustomData, LastValuesHandedToTheEditorSide)
{
  Instance instance;
  instance.plug->SendParameterValueFromDelegate(testplug::kHidden, 0.625, false);
  // A normalized value is stored in plain units: 0.75 of -10..10 is 5. The untyped parameter above
  // is sent as a plain value and kept as it is.
  instance.plug->SendParameterValueFromDelegate(testplug::kGain, 0.75, true);
  double values[testplug::kNumParams] = {};
  uint32_t written = 0;
  EXPECT_EQ(instance.effect->GetCustomData(kAAX_CustomData_DelegateValues, sizeof(values), values, &written), AAX_SUCCESS);
  EXPECT_EQ(written, sizeof(values));
  EXPECT_EQ(values[testplug::kGain], 5.0);
  EXPECT_EQ(values[testplug::kHidden], 0.625);
  // Three doubles need 24 bytes; a buffer of 8 is refused rather than filled in part.
  EXPECT_EQ(instance.effect->GetCustomData(kAAX_CustomData_DelegateValues, 8, values, &written),
            AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(instance.effect->GetCustomData(AAX_FourCC("none"), sizeof(values), values, &written),
            AAX_ERROR_UNIMPLEMENTED);
  // The size is set to 0 for an unknown ID, so a caller does not take the old count for new data.
  EXPECT_EQ(written, 0u);
}

TEST(NChanDelayLine, DelaysEachChannelAcrossBlocksAndClearsOnResize)
{
  iplug::NChanDelayLine delay(2);
  delay.SetDelayTime(3);
  double inL[4] = {1, 2, 3, 4}, inR[4] = {5, 6, 7, 8}, outL[4], outR[4];
  double* in[2] = {inL, inR};
  double* out[2] = {outL, outR};
  delay.ProcessBlock(in, out, 2, 4);
  // With a delay of 3, a block of four gives three zeros and then the first input sample.
  EXPECT_EQ(std::vector<double>(outL, outL + 4), (std::vector<double>{0, 0, 0, 1}));
  EXPECT_EQ(std::vector<double>(outR, outR + 4), (std::vector<double>{0, 0, 0, 5}));
  // The line remembers 2, 3 and 4 from the last block, so the first two of these come out now.
  delay.ProcessBlock(in, out, 2, 2);
  EXPECT_EQ(std::vector<double>(outL, outL + 2), (std::vector<double>{2, 3}));
  // Changing the time clears the line. Without that, samples of the earlier blocks would come out
  // in place of the two zeros expected below.
  delay.SetDelayTime(2);
  // Input and output are the same buffer, so each sample must be read before its place is
  // overwritten. A single channel is processed although the line was built for two.
  delay.ProcessBlock(in, in, 1, 4); // in place
  EXPECT_EQ(std::vector<double>(inL, inL + 4), (std::vector<double>{0, 0, 1, 2}));
}

} // namespace
