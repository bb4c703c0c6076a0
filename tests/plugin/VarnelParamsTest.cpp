#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "config/EParams.h"
#include "tests/support/VarnelFixture.h"
#include "tests/support/VarnelInspector.h"

namespace {

// Stores a value straight into the parameter, as a restore does, and runs the mapping.
void Change(Varnel& varnel, int idx, double value)
{
  varnel.GetParam(idx)->Set(value);
  varnel.OnParamChange(idx);
}

} // namespace

TEST(VarnelMapping, ContinuousParameters)
{
  auto varnel = MakeVarnel();
  VarnelInspector in(*varnel);
  struct Case
  {
    int idx;
    double value;
    const std::atomic<double>& field;
    double expected;
  };
  const Case cases[] = {
    {kOutputGain, -20.0, in.mOutputGain, 0.1},
    {kOutputGain, 0.0, in.mOutputGain, 1.0},
    {kOutputGain, 20.0, in.mOutputGain, 10.0},
    {kOutputGain, -6.0, in.mOutputGain, std::pow(10.0, -6.0 / 20.0)},
    {kMix, 0.0, in.mMix, 0.0},
    {kMix, 100.0, in.mMix, 1.0},
    {kMix, 37.0, in.mMix, 0.37},
    {kThreshold, -0.37, in.mThreshold, -0.37},
    {kThreshold, -1.0, in.mThreshold, -1.0},
    {kCompression, 57.3, in.mCompression, 57.3},
    {kHPF, 500.0, in.mHPF, 500.0},
    {kHPF, 123.4, in.mHPF, 123.4},
  };
  for (const Case& c : cases)
  {
    Change(*varnel, c.idx, c.value);
    EXPECT_EQ(c.field.load(), c.expected) << "index " << c.idx << " value " << c.value;
  }
}

TEST(VarnelMapping, Switches)
{
  auto varnel = MakeVarnel();
  VarnelInspector in(*varnel);
  struct SwitchFields
  {
    int engaged, factor, latency, extSidechain;
    bool operator==(const SwitchFields&) const = default;
  };
  struct Case
  {
    int idx;
    double value;
    SwitchFields expected; // every switch field after the change, so a stray write shows
  };
  // In order, each from the state the row before left. The side-chain switch is not stepped:
  // 0.5 and 0.999 truncate to the internal side chain.
  const Case cases[] = {
    {kBypass, 0.0, {0, 0, 0, 0}},
    {kBypass, 1.0, {1, 0, 0, 0}},
    {kOversampling, 1.0, {1, 2, 64, 0}},
    {kOversampling, 0.0, {1, 0, 0, 0}},
    {kExtSidechain, 1.0, {1, 0, 0, 1}},
    {kExtSidechain, 0.5, {1, 0, 0, 0}},
    {kExtSidechain, 0.999, {1, 0, 0, 0}},
  };
  for (const Case& c : cases)
  {
    Change(*varnel, c.idx, c.value);
    const OversamplingSetting os = in.mOversampling.load();
    const SwitchFields got{in.mEngaged.load(), os.factor, os.latency, in.mExtSidechain.load()};
    EXPECT_TRUE(got == c.expected) << "index " << c.idx << " value " << c.value;
  }
}

TEST(VarnelMapping, MeterAndOutOfRangeIndicesChangeNothing)
{
  auto varnel = MakeVarnel();
  VarnelInspector in(*varnel);
  // Move every field away from its start value so that any write would show.
  Change(*varnel, kThreshold, 1.0);
  Change(*varnel, kCompression, 4.0);
  Change(*varnel, kOutputGain, 6.0);
  Change(*varnel, kHPF, 80.0);
  Change(*varnel, kMix, 50.0);
  Change(*varnel, kExtSidechain, 1.0);
  Change(*varnel, kBypass, 0.0);
  Change(*varnel, kOversampling, 1.0);
  auto snapshot = [&] {
    const OversamplingSetting os = in.mOversampling.load();
    return std::vector<double>{in.mThreshold, in.mCompression, in.mOutputGain, in.mHPF, in.mMix,
                               double(in.mExtSidechain), double(in.mEngaged), double(os.factor), double(os.latency)};
  };
  const auto before = snapshot();

  varnel->GetParam(kMeter)->Set(0.7);
  for (int idx : {int(kMeter), -1, -100, 9, 10, 1000})
    varnel->OnParamChange(idx);
  EXPECT_EQ(snapshot(), before);
}

TEST(VarnelMapping, RepeatedChangeFromHostAndEditorGivesTheSameResult)
{
  auto varnel = MakeVarnel();
  VarnelInspector in(*varnel);
  varnel->GetParam(kOutputGain)->SetNormalized(0.75);
  varnel->OnParamChange(kOutputGain, iplug::kUI, -1);
  const double first = in.mOutputGain.load();
  varnel->OnParamChange(kOutputGain, iplug::kHost, -1);
  EXPECT_EQ(in.mOutputGain.load(), first);
  EXPECT_EQ(first, std::pow(10.0, 10.0 / 20.0));
}

// Writers toggling oversampling from two threads while the render side reads: the factor and
// the latency a reader sees always belong to the same change.
TEST(VarnelMapping, OversamplingFactorAndLatencyAreSeenTogether)
{
  auto varnel = MakeVarnel();
  VarnelInspector in(*varnel);
  std::atomic<bool> stop{false};
  auto writer = [&](double first) {
    for (int i = 0; i < 20000; ++i)
    {
      varnel->GetParam(kOversampling)->Set((i & 1) ? first : 1.0 - first);
      varnel->OnParamChange(kOversampling);
    }
  };
  std::thread a(writer, 0.0), b(writer, 1.0);
  std::thread reader([&] {
    while (!stop.load())
    {
      const OversamplingSetting os = in.mOversampling.load(std::memory_order_relaxed);
      ASSERT_TRUE((os.factor == 2 && os.latency == 64) || (os.factor == 0 && os.latency == 0));
    }
  });
  a.join();
  b.join();
  stop = true;
  reader.join();
}
