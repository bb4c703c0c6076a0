/*
 * Pins the state of a newly made Varnel. MakeVarnel supplies the instance, ValuesOf reads its
 * parameters, and FieldsOf goes through VarnelInspector to the fields that OnParamChange derives
 * from them; both are compared with fixed start values. Other tests cover internal buffers, the
 * parameter table and the configuration. The last two create instances on two threads at once and
 * count the timers on a run loop of their own.
 */
#include <gtest/gtest.h>

#include <array>
#include <barrier>
#include <thread>

#include "platform/aax/IRunLoop.h"
#include "config/EParams.h"
#include "config/VarnelConfig.h"
#include "tests/support/VarnelFixture.h"
#include "tests/support/VarnelInspector.h"

namespace {

struct Fields
{
  double threshold, compression, outputGain, hpf, mix;
  int32_t extSidechain, engaged, oversampling, oversamplingLatency;

  bool operator==(const Fields&) const = default;
};

Fields FieldsOf(Varnel& varnel)
{
  VarnelInspector in(varnel);
  // One load takes factor and latency as a pair; two loads could mix the halves of two changes.
  const OversamplingSetting os = in.mOversampling.load();
  return {in.mThreshold.load(), in.mCompression.load(), in.mOutputGain.load(), in.mHPF.load(), in.mMix.load(),
          in.mExtSidechain.load(), in.mEngaged.load(), os.factor, os.latency};
}

using testsupport::kDefaultValues;
// In mapped units, not the parameters' own: output gain 1.0 is the factor 10^(0/20) for 0 dB, and
// mix 1.0 is 100 % divided by 100.
constexpr Fields kStartFields{3.0, 2.0, 1.0, 20.0, 1.0, 0, 1, 0, 0};

} // namespace

TEST(VarnelConstruction, ParametersHoldTheirDefaultsAndFieldsMatchThem)
{
  auto varnel = MakeVarnel();
  ASSERT_EQ(varnel->NParams(), kNumParams);
  EXPECT_EQ(ValuesOf(*varnel), kDefaultValues);
  EXPECT_EQ(FieldsOf(*varnel), kStartFields);

  // The start fields are what the mapping makes of the defaults.
  for (int i = 0; i < kNumParams; ++i)
    varnel->OnParamChange(i);
  EXPECT_EQ(FieldsOf(*varnel), kStartFields);
}

TEST(VarnelConstruction, EveryOtherMemberStartsAtItsStartValue)
{
  auto varnel = MakeVarnel();
  VarnelInspector in(*varnel);
  EXPECT_EQ(in.mGain, 0.0);
  EXPECT_EQ(in.mVUValue, 0.0);
  EXPECT_EQ(in.mMeterGain, 0.0);
  EXPECT_EQ(in.mVU.level, 1.0);
  EXPECT_EQ(in.mGainDB, 0.0);
  EXPECT_EQ(in.mDetectorIn, 0.0);
  for (const double* pair : {in.mSaturated, in.mSidechain, in.mOSWork, in.mOSOut, in.mWet, in.mWetOut, in.mDry, in.mOut})
  {
    EXPECT_EQ(pair[0], 0.0);
    EXPECT_EQ(pair[1], 0.0);
  }
  EXPECT_EQ(in.mDenormalOffset, 1e-15);
  EXPECT_EQ(in.mMeterQueue.ElementsAvailable(), 0u);
  EXPECT_EQ(in.mMeterQueue.Capacity(), static_cast<size_t>(Varnel::kMeterQueueCapacity));
  for (maxiDelayline* line : {&in.mDryDelayL, &in.mDryDelayR})
  {
    EXPECT_EQ(line->position, 0);
    EXPECT_EQ(line->output, 0.0);
    EXPECT_EQ(line->gain, 1.0f);
    // With a delay of 64 the 1.0 fed in may not come back during the first 64 calls, so the zeros
    // are what the line held at the start. The calls feed the line, hence its members are checked
    // first.
    for (int i = 0; i < 64; ++i)
      EXPECT_EQ(line->dl(1.0, 64), 0.0) << "call " << i;
  }
}

TEST(VarnelConstruction, ParameterTable)
{
  auto varnel = MakeVarnel();
  using iplug::IParam;
  struct Row
  {
    int idx;
    const char* name;
    IParam::EParamType type;
    double min, max, step;
    const char* label;
    bool stepped;
  };
  const Row rows[] = {
    {kThreshold, "Threshold", IParam::kTypeDouble, -1.0, 3.0, 0.01, "", false},
    {kCompression, "Compression", IParam::kTypeDouble, 1.0, 100.0, 0.1, "", false},
    {kOutputGain, "Output Gain", IParam::kTypeDouble, -20.0, 20.0, 0.1, "dB", false},
    {kHPF, "HPF", IParam::kTypeDouble, 20.0, 500.0, 1.0, "Hz", false},
    {kMix, "Mix", IParam::kTypeDouble, 0.0, 100.0, 1.0, "%", false},
    {kMeter, "", IParam::kTypeNone, 0.0, 1.0, 1.0, "", false},
    {kExtSidechain, "", IParam::kTypeNone, 0.0, 1.0, 1.0, "", false},
    {kBypass, "Bypass", IParam::kTypeInt, 0.0, 1.0, 1.0, "", true},
    {kOversampling, "Oversampling", IParam::kTypeInt, 0.0, 1.0, 1.0, "", true},
  };
  for (const Row& row : rows)
  {
    const IParam& p = *varnel->GetParam(row.idx);
    // Two rows have an empty name, so the index tells which row a failure belongs to.
    SCOPED_TRACE(row.idx);
    EXPECT_STREQ(p.GetName(), row.name);
    EXPECT_EQ(p.Type(), row.type);
    EXPECT_EQ(p.GetMin(), row.min);
    EXPECT_EQ(p.GetMax(), row.max);
    EXPECT_EQ(p.GetStep(), row.step);
    EXPECT_STREQ(p.GetLabel(), row.label);
    EXPECT_STREQ(p.GetGroup(), "");
    EXPECT_EQ(p.Stepped(), row.stepped);
    EXPECT_EQ(p.Unit(), 21);
  }
  EXPECT_EQ(varnel->GetParam(kOversampling)->NDisplayTexts(), 2);
  // The compression range is curved: 0.0625 is 0.5 to the fourth power, so the middle gives 1 + 99
  // * 0.0625 = 7.1875, where a straight line would give 50.5.
  EXPECT_EQ(varnel->GetParam(kCompression)->FromNormalized(0.5), 1.0 + 99.0 * 0.0625);
}

TEST(VarnelConstruction, ConfigurationReachesTheFramework)
{
  auto varnel = MakeVarnel();
  EXPECT_STREQ(varnel->GetPluginName(), "Varnel");
  EXPECT_STREQ(varnel->GetProductName(), "Varnel");
  EXPECT_STREQ(varnel->GetMfrName(), "Korvathene");
  EXPECT_STREQ(varnel->GetBundleID(), VARNEL_BUNDLE_ID);
  EXPECT_EQ(varnel->GetPluginVersion(), 0x00020000);
  EXPECT_EQ(varnel->GetUniqueID(), 0x564B5431);
  EXPECT_EQ(varnel->GetMfrID(), 0x517A656C);
  EXPECT_EQ(varnel->NPresets(), 1);
  EXPECT_TRUE(varnel->DoesStateChunks());
  EXPECT_TRUE(varnel->HasUI());
  EXPECT_FALSE(varnel->GetHostResizeEditor());
  EXPECT_EQ(varnel->GetLatency(), 0);
  EXPECT_EQ(varnel->NIOConfigs(), 8);
  EXPECT_EQ(varnel->GetEditorWidth(), 718);
  EXPECT_EQ(varnel->GetEditorHeight(), 271);
  // The limits are half and twice 718 x 271; half of 271 is cut from 135.5 to 135.
  EXPECT_EQ(varnel->GetMinWidth(), 359);
  EXPECT_EQ(varnel->GetMaxWidth(), 1436);
  EXPECT_EQ(varnel->GetMinHeight(), 135);
  EXPECT_EQ(varnel->GetMaxHeight(), 542);
  // Both editor slots are filled; the factory runs only when the editor opens.
  EXPECT_TRUE(static_cast<bool>(varnel->mMakeGraphicsFunc));
  EXPECT_TRUE(static_cast<bool>(varnel->mLayoutFunc));
}

TEST(VarnelConstruction, TwoThreadsCreatingAtOnceGetTheSameStartState)
{
  for (int round = 0; round < 20; ++round)
  {
    std::unique_ptr<Varnel> made[2];
    // The barrier releases both threads together so that the two constructions can overlap. Each
    // thread fills its own slot, and the slots are read only after both joins.
    std::barrier start(2);
    auto create = [&](int i) {
      start.arrive_and_wait();
      made[i] = MakeVarnel();
    };
    std::thread a(create, 0), b(create, 1);
    a.join();
    b.join();
    ASSERT_TRUE(made[0] && made[1]);
    for (auto& varnel : made)
    {
      EXPECT_EQ(ValuesOf(*varnel), kDefaultValues);
      EXPECT_EQ(FieldsOf(*varnel), kStartFields);
    }
  }
}

namespace {

// Counts the timers an instance keeps on the host's loop.
class CountingRunLoop : public iplug::IRunLoop
{
public:
  int AddTimer(Interval interval, Callback, void*) override
  {
    mIntervalMs = interval.count();
    ++mTimers;
    return ++mLastId;
  }
  // The id is ignored, as only the balance counts: a second removal would take the count to -1 and
  // fail the closing check for 0.
  void RemoveTimer(int) override { --mTimers; }
  int AddFdWatch(int, Callback, void*) override { return 0; }
  void RemoveFdWatch(int) override {}

  int mTimers = 0;
  double mIntervalMs = 0;
  int mLastId = 0;
};

} // namespace

TEST(VarnelConstruction, FactoryStartsTheTimerOfTheCompleteInstanceAndDestructionStopsIt)
{
  CountingRunLoop loop;
  // The loop must be in place before the instance is made, which adds its timer there, and must
  // outlive it, since destruction removes the timer. The inner block therefore ends the instance
  // first, and the null afterwards leaves no pointer to this local behind.
  iplug::SetHostRunLoop(&loop);
  {
    auto varnel = MakeVarnel();
    EXPECT_EQ(loop.mTimers, 1);
    EXPECT_EQ(loop.mIntervalMs, 20.0);
    EXPECT_TRUE(varnel->IsTimerRunning());
  }
  EXPECT_EQ(loop.mTimers, 0);
  iplug::SetHostRunLoop(nullptr);
}
