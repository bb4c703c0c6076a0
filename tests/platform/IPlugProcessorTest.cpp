/*
 * Exercises the processor base class through a probe that keeps the arguments of its last
 * ProcessBlock call. The tests cover how channel buffers are sized from the channel
 * configurations, how they grow, and how connections are counted. Buffers exist only once
 * SetBlockSize has been called, so channel pointers are fetched after it.
 */
#include <gtest/gtest.h>

#include "platform/iplug/IPlugProcessor.h"

using namespace iplug;

namespace {

Config SideChainConfig()
{
  Config config;
  // The second entry is the wider one: 2 + 2 input channels and 2 outputs, which gives the maxima
  // of 4 and 2 expected below.
  config.channelIOStr = "1-1 2.2-2";
  config.latency = 3;
  return config;
}

// Records what reaches ProcessBlock.
class ProbeProcessor : public IPlugProcessor
{
public:
  ProbeProcessor() : IPlugProcessor(SideChainConfig()) {}
  void ProcessBlock(double** inputs, double** outputs, int nFrames) override
  {
    mInputs = inputs;
    mOutputs = outputs;
    mFrames = nFrames;
  }
  double** mInputs = nullptr;
  double** mOutputs = nullptr;
  int mFrames = 0;
};

} // namespace

TEST(IPlugProcessor, BuffersCoverTheWidestConfigurationAndGrowZeroed)
{
  ProbeProcessor processor;
  EXPECT_EQ(processor.GetLatency(), 3);
  EXPECT_EQ(processor.MaxNChannels(kInput), 4);
  EXPECT_EQ(processor.MaxNChannels(kOutput), 2);

  processor.SetBlockSize(16);
  // Marks the last sample of the last input channel, so that growing to 64 has something to clear.
  processor.GetChannel(kInput, 3)[15] = 0.5;
  processor.SetBlockSize(8); // never shrinks
  EXPECT_EQ(processor.GetBlockSize(), 16);
  processor.SetBlockSize(64);
  EXPECT_EQ(processor.GetBlockSize(), 64);
  for (ERoute direction : {kInput, kOutput})
    for (int c = 0; c < processor.MaxNChannels(direction); ++c)
      for (int i = 0; i < 64; ++i)
        ASSERT_EQ(processor.GetChannel(direction, c)[i], 0.0);
  // Valid indices run from 0 to 3 for inputs; one past the end and a negative index both give
  // null.
  EXPECT_EQ(processor.GetChannel(kInput, 4), nullptr);
  EXPECT_EQ(processor.GetChannel(kOutput, -1), nullptr);

  processor.ProcessBuffers(64);
  EXPECT_EQ(processor.mFrames, 64);
  // The probe must receive the processor's own buffers, not copies.
  EXPECT_EQ(processor.mInputs[2], processor.GetChannel(kInput, 2));
  EXPECT_EQ(processor.mOutputs[1], processor.GetChannel(kOutput, 1));
}

// Within the reserved room a larger block keeps every buffer where it was, and clears it.
TEST(IPlugProcessor, ReservedBlockSizeGrowsInPlace)
{
  ProbeProcessor processor;
  // Reserving makes room but sets no block size, so there are no channels to fetch yet.
  processor.ReserveBlockSize(256);
  EXPECT_EQ(processor.GetBlockSize(), 0);
  EXPECT_EQ(processor.GetChannel(kInput, 0), nullptr);
  processor.SetBlockSize(64);
  double* const before = processor.GetChannel(kOutput, 1);
  before[63] = 0.25;
  processor.SetBlockSize(256);
  EXPECT_EQ(processor.GetBlockSize(), 256);
  // 256 samples fit the reserved room, so the old pointer stays valid and the 0.25 written through
  // it must be gone.
  EXPECT_EQ(processor.GetChannel(kOutput, 1), before);
  for (int i = 0; i < 256; ++i)
    ASSERT_EQ(before[i], 0.0);
  // This exceeds the room reserved before, so the storage may move; pointers fetched earlier, such
  // as before, must not be used after this.
  processor.ReserveBlockSize(1024); // pointers follow a reallocation
  EXPECT_EQ(processor.GetChannelList(kOutput)[1], processor.GetChannel(kOutput, 1));
  // Writes to the last sample of the current block, so that a memory checker would notice a
  // pointer into storage that is too small.
  processor.GetChannel(kOutput, 1)[255] = 1.0;
}

TEST(IPlugProcessor, ConnectedChannelsAreCounted)
{
  ProbeProcessor processor;
  EXPECT_EQ(processor.NChannelsConnected(kOutput), 0);
  // The numbers are the first channel and how many channels follow from it, not a first and a last
  // index.
  processor.SetChannelConnections(kOutput, 0, 1, true);
  EXPECT_EQ(processor.NChannelsConnected(kOutput), 1);
  processor.SetChannelConnections(kOutput, 0, 5, true); // clipped to the channels there are
  EXPECT_EQ(processor.NChannelsConnected(kOutput), 2);
  processor.SetChannelConnections(kInput, 2, 1, true);
  EXPECT_TRUE(processor.IsChannelConnected(kInput, 2));
  EXPECT_FALSE(processor.IsChannelConnected(kInput, 3));
  // An index beyond the four inputs counts as not connected.
  EXPECT_FALSE(processor.IsChannelConnected(kInput, 9));
  processor.SetChannelConnections(kOutput, 1, 1, false);
  EXPECT_EQ(processor.NChannelsConnected(kOutput), 1);
}
