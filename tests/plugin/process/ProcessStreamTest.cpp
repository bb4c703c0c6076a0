#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "tests/plugin/process/ProcessFixture.h"
#include "tests/support/ReferenceChain.h"
#include "tests/support/TestSignal.h"
#include "tests/support/BitHash.h"

namespace {

// One stretch of the stream: parameter changes, then frames in blocks of a size.
struct Segment
{
  std::vector<std::pair<int, double>> changes;
  int frames;
  int blockSize;
};

// Oversampling on and off, the external side chain, thresholds far below the
// signal, bypass in between, and block sizes that do not divide the stretches.
const std::vector<Segment>& Scenario()
{
  static const std::vector<Segment> segments = {
    {{}, 12000, 512},
    {{{kThreshold, 0.5}, {kCompression, 8.0}}, 24000, 512},
    {{{kOversampling, 1.0}}, 24000, 256},
    {{{kExtSidechain, 1.0}, {kMix, 60.0}, {kOutputGain, -6.0}, {kHPF, 150.0}}, 12000, 100},
    {{{kExtSidechain, 0.0}, {kOversampling, 0.0}, {kThreshold, -1.0}, {kCompression, 100.0}}, 12000, 480},
    {{{kBypass, 0.0}}, 4800, 512},
    {{{kBypass, 1.0}, {kOversampling, 1.0}, {kThreshold, 1.2}, {kCompression, 3.0}, {kMix, 100.0}}, 24000, 333},
  };
  return segments;
}

int ScenarioFrames()
{
  int n = 0;
  for (const Segment& s : Scenario())
    n += s.frames;
  return n;
}

ReferenceSettings SettingsOf(const VarnelInspector& in)
{
  ReferenceSettings s;
  s.threshold = in.mThreshold.load();
  s.compression = in.mCompression.load();
  s.outputGain = in.mOutputGain.load();
  s.hpf = in.mHPF.load();
  s.mix = in.mMix.load();
  s.external = in.mExtSidechain.load();
  s.engaged = in.mEngaged.load();
  s.factor = in.mOversampling.load().factor;
  s.latency = in.mOversampling.load().latency;
  return s;
}

// Runs the scenario through the effect; calls check after every block.
template <class Check>
Buffers RunScenario(ProcessFixture& fx, Check check)
{
  const int total = ScenarioFrames();
  const StereoSignal signal = MakeTestSignal(total);
  Buffers b(total);
  b.in[0] = signal.left;
  b.in[1] = signal.right;
  b.in[2] = signal.side;
  int pos = 0;
  for (const Segment& seg : Scenario())
  {
    for (const auto& [idx, value] : seg.changes)
      fx.Change(idx, value);
    for (int done = 0; done < seg.frames;)
    {
      const int n = std::min(seg.blockSize, seg.frames - done);
      fx.Process(b.inputs, b.outputs, pos, n);
      check(b, pos, n);
      pos += n;
      done += n;
    }
  }
  return b;
}

using testsupport::BitsOf;

uint64_t HashBits(const std::vector<double>& a, const std::vector<double>& b)
{
  testsupport::BitHash h;
  for (const auto* v : {&a, &b})
    for (double x : *v)
      h.add(x);
  return h.value();
}

TEST(VarnelStream, MatchesTheOnePassChainBitForBit)
{
  ProcessFixture fx;
  auto reference = std::make_unique<ReferenceChain>(kRate);
  std::vector<double> refL(ScenarioFrames()), refR(ScenarioFrames());
  int blocks = 0;
  RunScenario(fx, [&](Buffers& b, int pos, int n) {
    const ReferenceSettings s = SettingsOf(fx.in);
    double* ins[4] = {b.in[0].data() + pos, b.in[1].data() + pos, b.in[2].data() + pos, b.in[3].data() + pos};
    double* outs[2] = {refL.data() + pos, refR.data() + pos};
    reference->process(ins, outs, n, s);
    for (int i = pos; i < pos + n; ++i)
    {
      ASSERT_EQ(BitsOf(b.out[0][i]), BitsOf(refL[i])) << "left, frame " << i;
      ASSERT_EQ(BitsOf(b.out[1][i]), BitsOf(refR[i])) << "right, frame " << i;
    }
    if (s.engaged)
    {
      ASSERT_EQ(BitsOf(fx.in.mVUValue), BitsOf(reference->meter)) << "meter after frame " << pos + n;
    }
    ASSERT_EQ(fx.varnel->GetLatency(), reference->latency);
    ++blocks;
  });
  EXPECT_GT(blocks, 300);
}

// The exact output bits of a fixed stream. The value changes only when the
// arithmetic of the chain changes; every architecture must give it.
TEST(VarnelStream, GoldenOutputHash)
{
  ProcessFixture fx;
  const Buffers b = RunScenario(fx, [](Buffers&, int, int) {});
  const uint64_t hash = HashBits(b.out[0], b.out[1]);
  std::printf("golden output hash: 0x%016llx\n", static_cast<unsigned long long>(hash));
  EXPECT_EQ(hash, 0x4200ddf96899aeebull);
}

// The same stream in blocks of 64 and of 512 (no block grows, so no reset
// in between) gives the same samples, with and without oversampling.
TEST(VarnelStream, OutputDoesNotDependOnBlockSize)
{
  for (double oversampling : {0.0, 1.0})
  {
    const int total = 48000;
    const StereoSignal signal = MakeTestSignal(total, 77);
    std::vector<double> results[2][2];
    int run = 0;
    for (int blockSize : {64, 512})
    {
      ProcessFixture fx;
      fx.Change(kThreshold, 0.6);
      fx.Change(kCompression, 6.0);
      fx.Change(kOversampling, oversampling);
      Buffers b(total);
      b.in[0] = signal.left;
      b.in[1] = signal.right;
      for (int pos = 0; pos < total; pos += blockSize)
        fx.Process(b.inputs, b.outputs, pos, std::min(blockSize, total - pos));
      results[run][0] = b.out[0];
      results[run][1] = b.out[1];
      ++run;
    }
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < total; ++i)
        ASSERT_EQ(BitsOf(results[0][c][i]), BitsOf(results[1][c][i])) << "oversampling " << oversampling << " channel " << c << " frame " << i;
  }
}

} // namespace
