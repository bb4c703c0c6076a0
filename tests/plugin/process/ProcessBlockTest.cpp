/*
 * Drives an effect instance through ProcessBlock and compares its output samples, internal state,
 * reported latency and queued meter readings with values worked out by hand or by a second
 * compressor. A test builds a ProcessFixture, sets parameters with Change, fills Buffers and runs
 * them in blocks, then reads the inner state through fx.in. State such as the offset sign, the
 * delay lines and the meter needle carries over from block to block, so the order of the Process
 * calls matters. Queued readings stay until popped, which is why some tests drain the queue before
 * the block they measure.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "tests/plugin/process/ProcessFixture.h"
#include "tests/support/TestSignal.h"
#include "tests/support/BitHash.h"

namespace {

using testsupport::BitsOf;

// Only inputs 0 and 1 get the signal; inputs 2 and 3, the side chain, stay zero until a test fills
// them.
Buffers Loud(int frames, uint64_t seed = 1)
{
  const StereoSignal s = MakeTestSignal(frames, seed);
  Buffers b(frames);
  // Assigning replaces the contents of the vector, not the vector object, so the pointers held in
  // b.inputs stay valid.
  b.in[0] = s.left;
  b.in[1] = s.right;
  return b;
}

void ProcessAll(ProcessFixture& fx, Buffers& b, int blockSize = 256)
{
  const int total = static_cast<int>(b.in[0].size());
  // The last block is cut to what is left: 4000 frames in blocks of 300 give 13 full blocks and
  // one of 100.
  for (int pos = 0; pos < total; pos += blockSize)
    fx.Process(b.inputs, b.outputs, pos, std::min(blockSize, total - pos));
}

// Empties the queue and returns the newest entry, so a second call sees only readings queued after
// the first. At least one entry must be waiting, because the index check reads the last tuple
// popped.
double LastQueuedReading(ProcessFixture& fx, size_t* count = nullptr)
{
  iplug::ParamTuple t, last;
  size_t n = 0;
  while (fx.in.mMeterQueue.Pop(t))
  {
    last = t;
    ++n;
  }
  if (count)
    *count = n;
  EXPECT_EQ(last.idx, kMeter);
  return last.value;
}

// With silent input and no wet signal only the offset is left: +1e-15 on even frames and -1e-15 on
// odd ones, counted across the blocks of 100.
TEST(VarnelProcess, SilenceWithMixZeroGivesTheAlternatingOffset)
{
  for (double oversampling : {0.0, 1.0})
  {
    ProcessFixture fx;
    fx.Change(kMix, 0.0);
    fx.Change(kOversampling, oversampling);
    Buffers b(1000);
    ProcessAll(fx, b, 100);
    for (int i = 0; i < 1000; ++i)
      for (int c = 0; c < 2; ++c)
        ASSERT_EQ(b.out[c][i], i % 2 ? -1e-15 : 1e-15) << "oversampling " << oversampling << " frame " << i;
  }
}

TEST(VarnelProcess, MixZeroOutputsTheDrySignalPlusTheOffset)
{
  for (double oversampling : {0.0, 1.0})
  {
    ProcessFixture fx;
    fx.Change(kMix, 0.0);
    fx.Change(kOutputGain, 12.0); // acts on the wet signal only
    fx.Change(kThreshold, 0.0);
    fx.Change(kOversampling, oversampling);
    Buffers b = Loud(4000);
    ProcessAll(fx, b, 300);
    // Oversampling delays the dry path by 64 frames, so frame 64 carries input frame 0 and the
    // frames before it carry only the offset.
    const int delay = oversampling ? 64 : 0;
    for (int i = 0; i < 4000; ++i)
    {
      const double offset = i % 2 ? -1e-15 : 1e-15;
      for (int c = 0; c < 2; ++c)
      {
        const double dry = i >= delay ? b.in[c][i - delay] : 0.0;
        ASSERT_EQ(b.out[c][i], dry - -offset) << "oversampling " << oversampling << " frame " << i;
      }
    }
  }
}

TEST(VarnelProcess, MixFullOutputsTheScaledWetSignal)
{
  ProcessFixture half, full;
  half.Change(kOutputGain, -6.0);
  Buffers a = Loud(3000), b = Loud(3000);
  ProcessAll(half, a);
  ProcessAll(full, b);
  // The factor is read from the effect rather than computed from -6 dB, so the test checks how the
  // gain is applied and not how it is converted.
  const double gain = half.in.mOutputGain.load();
  for (int i = 0; i < 3000; ++i)
  {
    const double offset = i % 2 ? -1e-15 : 1e-15;
    // Undo the offset on the unit-gain run, scale, and add it again.
    const double wet = b.out[0][i] - offset;
    // Near full scale the offset is only a few units in the last place, so undoing it is not
    // exact; the tolerance has a fixed part and one that grows with the sample.
    ASSERT_NEAR(a.out[0][i], gain * wet + offset, 1e-15 + 1e-15 * std::fabs(wet)) << i;
  }
}

TEST(VarnelProcess, BypassAtBlockStartCopiesAndAdvancesNothing)
{
  for (int connected : {2, 1})
  {
    ProcessFixture fx(connected);
    fx.Change(kOversampling, 1.0);
    Buffers warm = Loud(2048);
    ProcessAll(fx, warm);
    ASSERT_EQ(fx.varnel->GetLatency(), 64);
    // Drops the warm-up readings, so that the later call returns what the bypassed block queued.
    LastQueuedReading(fx);

    // For this parameter 0 means bypassed and 1 means engaged.
    fx.Change(kBypass, 0.0);
    // Snapshots taken after the warm-up, when the state has moved off its reset values; the
    // bypassed block must leave them exactly as they are.
    const double offset = fx.in.mDenormalOffset;
    const double envelope = fx.in.mComp.envelope;
    const double attack = fx.in.mComp.attackCoef;
    const double z1 = fx.in.mInputBandL.z1, hpfZ1 = fx.in.mSidechainHPF.z1;
    const double vu = fx.in.mVU.level, reading = fx.in.mVUValue;
    const int delayPosition = fx.in.mDryDelayL.position;
    const double upOffset = fx.in.mUpsamplerL.denormalOffset();

    Buffers b = Loud(512, 9);
    // A marker value: with one output connected, the second buffer must come back untouched.
    std::fill(b.out[1].begin(), b.out[1].end(), 123.0);
    fx.Process(b.inputs, b.outputs, 0, 512);
    for (int i = 0; i < 512; ++i)
    {
      ASSERT_EQ(BitsOf(b.out[0][i]), BitsOf(b.in[0][i])) << i;
      ASSERT_EQ(b.out[1][i], connected == 2 ? b.in[1][i] : 123.0) << i;
    }
    EXPECT_EQ(fx.varnel->GetLatency(), 0);
    EXPECT_EQ(LastQueuedReading(fx), 0.0);
    EXPECT_EQ(fx.in.mDenormalOffset, offset);
    EXPECT_EQ(fx.in.mComp.envelope, envelope);
    EXPECT_EQ(fx.in.mComp.attackCoef, attack);
    EXPECT_EQ(fx.in.mInputBandL.z1, z1);
    EXPECT_EQ(fx.in.mSidechainHPF.z1, hpfZ1);
    EXPECT_EQ(fx.in.mVU.level, vu);
    EXPECT_EQ(fx.in.mVUValue, reading);
    EXPECT_EQ(fx.in.mDryDelayL.position, delayPosition);
    EXPECT_EQ(fx.in.mUpsamplerL.denormalOffset(), upOffset);
  }
}

// The bypass switch is read at every sample; another thread flips it while a
// long block runs. From the switch on, the outputs are exact copies and the
// meter is fed 0, while the chain runs on.
TEST(VarnelProcess, BypassSwitchedDuringABlock)
{
  // 524288 frames are almost 11 seconds of audio, long enough for the other thread to act while
  // the block is still running.
  const int frames = 1 << 19;
  Buffers b = Loud(frames);
  int midBlock = 0;
  // Where the switch lands depends on thread timing, so up to five runs are tried until one has it
  // well inside the block.
  for (int attempt = 0; attempt < 5 && midBlock == 0; ++attempt)
  {
    ProcessFixture fx;
    std::atomic<bool> started{false};
    std::thread flipper([&] {
      while (!started.load())
        std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      fx.Change(kBypass, 0.0);
    });
    // The frame count is even, so one sign flip per frame must end on this same value.
    const double offsetBefore = fx.in.mDenormalOffset;
    started.store(true);
    fx.Process(b.inputs, b.outputs, 0, frames);
    flipper.join();

    // Stays at frames when no copied frame is found, and the comparison loop below then does
    // nothing.
    int firstCopy = frames;
    for (int i = 0; i < frames; ++i)
      if (b.out[0][i] == b.in[0][i] && b.out[1][i] == b.in[1][i])
      {
        firstCopy = i;
        break;
      }
    for (int i = firstCopy; i < frames; ++i)
    {
      ASSERT_EQ(BitsOf(b.out[0][i]), BitsOf(b.in[0][i])) << "frame " << i << " after the switch at " << firstCopy;
      ASSERT_EQ(BitsOf(b.out[1][i]), BitsOf(b.in[1][i])) << i;
    }
    // Every sample ran the chain: the offset flipped once per frame.
    EXPECT_EQ(fx.in.mDenormalOffset, offsetBefore);
    // At least 1000 copied frames must follow the switch, or the needle would not have had time to
    // fall below 0.01.
    if (firstCopy > 0 && firstCopy < frames - 1000)
    {
      ++midBlock;
      EXPECT_EQ(fx.in.mMeterGain, 0.0);
      EXPECT_LT(fx.in.mVUValue, 0.01); // the needle fell towards 0 over the copied stretch
      EXPECT_EQ(fx.varnel->GetLatency(), 0);
    }
  }
  EXPECT_EQ(midBlock, 1) << "the switch never landed inside the block";
}

TEST(VarnelProcess, EmptyBlockQueuesThePreviousReadingAndChecksTheLatency)
{
  ProcessFixture fx;
  Buffers b = Loud(1000);
  ProcessAll(fx, b, 1000);
  const double reading = fx.in.mVUValue;
  LastQueuedReading(fx);

  fx.Change(kOversampling, 1.0);
  const double offset = fx.in.mDenormalOffset;
  // Zero frames: the latency is still updated and one reading is queued, but no sample runs, so
  // the offset keeps its sign.
  fx.Process(b.inputs, b.outputs, 0, 0);
  size_t count = 0;
  EXPECT_EQ(LastQueuedReading(fx, &count), reading);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(fx.varnel->GetLatency(), 64);
  EXPECT_EQ(fx.in.mDenormalOffset, offset);
}

TEST(VarnelProcess, LatencyFollowsOversamplingAndBypass)
{
  ProcessFixture fx;
  Buffers b = Loud(64);
  struct Step { int idx; double value; int latency; };
  // Each step builds on the ones before it. The last turns oversampling on while bypassed, and the
  // latency stays 0.
  const Step steps[] = {
    {kOversampling, 0.0, 0}, {kOversampling, 1.0, 64}, {kBypass, 0.0, 0},
    {kBypass, 1.0, 64}, {kOversampling, 0.0, 0}, {kBypass, 0.0, 0}, {kOversampling, 1.0, 0},
  };
  for (const Step& s : steps)
  {
    const int before = fx.varnel->GetLatency();
    fx.Change(s.idx, s.value);
    EXPECT_EQ(fx.varnel->GetLatency(), before) << "a change alone reports nothing";
    fx.Process(b.inputs, b.outputs, 0, 64);
    EXPECT_EQ(fx.varnel->GetLatency(), s.latency) << "after index " << s.idx << " = " << s.value;
  }
}

TEST(VarnelProcess, FirstSampleAfterResetUsesTheResetValues)
{
  ProcessFixture fx;
  fx.Change(kThreshold, 0.5); // -60 dB
  fx.Change(kCompression, 4.0);
  Buffers b = Loud(2);
  b.in[0][0] = b.in[1][0] = -0.9;

  // A second compressor, set up by hand, predicts the gain. It is fed the effect's own
  // mDetectorIn, so the filtering ahead of the detector need not be modelled here.
  compressor expected;
  expected.init(0, 10.0, 100.0, 0.0, kRate);
  expected.reset(10.0, 0.0, 10.0);

  fx.Process(b.inputs, b.outputs, 0, 1);
  const double first = expected.calcGain(expected.VKTCOMP::process(fx.in.mDetectorIn));
  // The gain of the first sample comes from the reset settings, although the new ratio and
  // threshold are already in place once that sample is done.
  EXPECT_EQ(fx.in.mGainDB, first);
  EXPECT_EQ(fx.in.mComp.ratio, 4.0);
  EXPECT_EQ(fx.in.mComp.threshold, -60.0);
  // Attack and release follow the gain just computed: at 0 dB they are 15 and 40, at -1 dB 27 and
  // 72.
  EXPECT_EQ(fx.in.mComp.attackCoef, VKTCOMP::coefficient(15.0 - 12.0 * first, kRate));
  EXPECT_EQ(fx.in.mComp.releaseCoef, VKTCOMP::coefficient(40.0 - 32.0 * first, kRate));

  // Brings the model to the state the effect has after its first sample, so that the second gain
  // can be compared exactly.
  expected.setAttack(15.0 - 12.0 * first);
  expected.setRelease(40.0 - 32.0 * first);
  expected.setRatio(4.0);
  expected.setThreshold(-60.0);
  expected.setKnee(0.25);
  fx.Process(b.inputs, b.outputs, 1, 1);
  EXPECT_EQ(fx.in.mGainDB, expected.calcGain(expected.VKTCOMP::process(fx.in.mDetectorIn)));
}

TEST(VarnelProcess, ThresholdEnds)
{
  ProcessFixture fx;
  Buffers b = Loud(8);
  fx.Change(kThreshold, 3.0);
  fx.Process(b.inputs, b.outputs, 0, 4);
  EXPECT_EQ(fx.in.mComp.threshold, 0.0);
  EXPECT_EQ(fx.in.mComp.kneeWidth, 0.0);
  // The comparison above cannot tell -0 from 0, so the sign is checked on its own.
  EXPECT_TRUE(std::signbit(fx.in.mComp.kneeWidth)); // -0: no knee

  fx.Change(kThreshold, -1.0);
  fx.Process(b.inputs, b.outputs, 4, 4);
  EXPECT_EQ(fx.in.mComp.threshold, -96.0);
  // The knee is a quarter of the threshold's size, 96 / 4 = 24, and reaches 12 dB to either side
  // of -96.
  EXPECT_EQ(fx.in.mComp.kneeWidth, 24.0);
  EXPECT_EQ(fx.in.mComp.kneeLower, -108.0);
  EXPECT_EQ(fx.in.mComp.kneeUpper, -84.0);
}

TEST(VarnelProcess, CompressionOneNeverReducesTheGain)
{
  ProcessFixture fx;
  fx.Change(kCompression, 1.0);
  fx.Change(kThreshold, -1.0);
  Buffers b = Loud(3000);
  fx.Process(b.inputs, b.outputs, 0, 1); // the first sample runs with the reset ratio
  for (int i = 1; i < 3000; ++i)
  {
    // Blocks of one frame let the gain be read after every sample.
    fx.Process(b.inputs, b.outputs, i, 1);
    ASSERT_EQ(fx.in.mGainDB, 0.0) << i;
    ASSERT_EQ(fx.in.mGain, 1.0) << i;
  }
}

TEST(VarnelProcess, MonoDetectorSeesHalfTheStereoSignal)
{
  ProcessFixture mono(1), stereo;
  Buffers m = Loud(4000), s = Loud(4000);
  // Both instances get the same left signal; the mono one has silence on the right, the stereo one
  // a copy of the left.
  std::fill(m.in[1].begin(), m.in[1].end(), 0.0);
  s.in[1] = s.in[0];
  double ratioSum = 0.0;
  int counted = 0;
  for (int i = 0; i < 4000; ++i)
  {
    mono.Process(m.inputs, m.outputs, i, 1);
    stereo.Process(s.inputs, s.outputs, i, 1);
    // Skips the start and the detector values near zero, where the quotient would say little; the
    // count below makes sure enough samples remain for the average.
    if (i > 100 && std::fabs(stereo.in.mDetectorIn) > 1e-3)
    {
      ratioSum += mono.in.mDetectorIn / stereo.in.mDetectorIn;
      ++counted;
    }
  }
  ASSERT_GT(counted, 1000);
  EXPECT_NEAR(ratioSum / counted, 0.5, 1e-4);
}

TEST(VarnelProcess, ExternalSideChainFeedsTheDetectorRaw)
{
  ProcessFixture fx;
  fx.Change(kExtSidechain, 1.0);
  fx.Change(kThreshold, 0.0);
  Buffers b = Loud(48000);
  const StereoSignal side = MakeTestSignal(48000, 5);
  b.in[2] = side.side;
  for (int i = 0; i < 4800; ++i)
  {
    fx.Process(b.inputs, b.outputs, i, 1);
    ASSERT_EQ(fx.in.mSidechain[0], b.in[2][i]);
    // Input 3 was never filled, so the second side-chain channel is exactly zero.
    ASSERT_EQ(fx.in.mSidechain[1], 0.0);
  }
  EXPECT_LT(fx.in.mGainDB, -1.0); // the side chain alone compresses

  // No side chain supplied: the detector sees zeros and the gain settles at 0 dB.
  std::fill(b.in[2].begin(), b.in[2].end(), 0.0);
  // The remaining 43200 frames, 0.9 seconds, run as one block, enough for the gain to come back to
  // exactly 0 dB.
  fx.Process(b.inputs, b.outputs, 4800, 43200);
  EXPECT_EQ(fx.in.mGainDB, 0.0);
  EXPECT_EQ(fx.in.mGain, 1.0);
}

TEST(VarnelProcess, MeterReadingGoesThroughTheQueueOnly)
{
  ProcessFixture fx;
  fx.Change(kThreshold, 0.0);
  Buffers b = Loud(4096);
  ProcessAll(fx, b, 4096);
  // One block queues one reading, whatever its length.
  EXPECT_EQ(fx.in.mMeterQueue.ElementsAvailable(), 1u);
  EXPECT_LT(fx.in.mVUValue, 0.99); // compressing: below the 1.0 of no reduction
  EXPECT_GT(fx.in.mVUValue, 0.0);
  fx.varnel->OnIdle();
  EXPECT_EQ(fx.in.mMeterQueue.ElementsAvailable(), 0u);
  EXPECT_EQ(fx.varnel->GetParam(kMeter)->Value(), 0.0); // never stored in the parameter
}

TEST(VarnelProcess, FullMeterQueueDropsReadings)
{
  ProcessFixture fx;
  Buffers b = Loud(600 * 8);
  std::vector<double> readings;
  for (int block = 0; block < 600; ++block)
  {
    fx.Process(b.inputs, b.outputs, block * 8, 8);
    readings.push_back(fx.in.mVUValue);
  }
  const size_t capacity = fx.in.mMeterQueue.Capacity();
  ASSERT_LT(capacity, readings.size());
  size_t count = 0;
  // When the queue is full the new reading is lost and the old ones stay. With room for 100, for
  // example, the last one popped would be readings[99].
  EXPECT_EQ(LastQueuedReading(fx, &count), readings[capacity - 1]);
  EXPECT_EQ(count, capacity);
}

} // namespace
