/*
 * Renders generated signals through the real plug-in bundle and compares samples, latency, state
 * and meter readings. Most tests build settings with the fixture's With, pass them to Render and
 * examine the outcome; one drives a PluginInstance block by block to switch bypass midway.
 * Comparisons are mostly exact float equality, often between two renders that differ in one
 * setting, so they rely on the same input and settings giving identical output.
 */
#include "host/instance/PluginInstance.h"
#include "host/files/StateChunkLayout.h"
#include "tests/host/BundleFixture.h"

#include <cmath>

namespace varnel::host::test {
namespace {

// The frame numbers expected below follow from this rate and blocks of 512 frames; changing it
// means working them out again.
constexpr int kRate = 48000;

using RenderThroughBundle = BundleTest;

// Samples [from, to) of every channel equal `expected` shifted by `delay` frames.
void ExpectDelayedCopy(const AudioBuffer& out, const AudioBuffer& expected, int64_t delay, int64_t from, int64_t to)
{
  // The caller must keep i - delay inside `expected` for the whole range. A negative delay looks
  // ahead: with -64, out[0] is compared with expected[64]. ASSERT_EQ leaves only this helper, so
  // the calling test carries on after a mismatch.
  for (int c = 0; c < out.NumChannels(); ++c)
    for (int64_t i = from; i < to; ++i)
      ASSERT_EQ(out.channels[c][static_cast<size_t>(i)], expected.channels[c][static_cast<size_t>(i - delay)])
          << "channel " << c << " frame " << i;
}

// Renders the same input twice, once raw and once aligned, with oversampling off (latency 0) and
// on (latency 64).
TEST_F(RenderThroughBundle, AlignedOutputIsTheRawStreamMovedByTheReportedLatency)
{
  const AudioBuffer input = MakeSignal(2, kRate / 2);
  for (const double oversampling : { 0.0, 1.0 })
  {
    SCOPED_TRACE(oversampling);
    RenderSettings settings = With({ { "Threshold", 1.0 }, { "Compression", 8.0 }, { "Oversampling", oversampling } });
    settings.raw = true;
    const RenderOutcome raw = Render(input, settings);
    settings.raw = false;
    const RenderOutcome aligned = Render(input, settings);

    const int latency = oversampling == 1.0 ? 64 : 0;
    EXPECT_EQ(raw.summary.latency, latency);
    EXPECT_EQ(aligned.alignment, latency);
    EXPECT_EQ(raw.alignment, 0);
    EXPECT_TRUE(aligned.latencyChanges.empty());
    ASSERT_EQ(aligned.output.NumFrames(), input.NumFrames());
    ASSERT_EQ(raw.output.NumFrames(), input.NumFrames());
    // Aligned frame i must equal raw frame i + 64. The last 64 aligned frames have no counterpart
    // in the raw output, which is as long as the input, so the range stops short of them.
    ExpectDelayedCopy(aligned.output, raw.output, -latency, 0, input.NumFrames() - latency);
    // Guards against a vacuous pass: if the effect had done nothing, the comparison above could
    // hold without proving much.
    EXPECT_NE(raw.output.channels, input.channels);
  }
}

TEST_F(RenderThroughBundle, MonoAndStereoFilesUseTheirOwnComponents)
{
  for (const int channels : { 1, 2 })
  {
    const AudioBuffer input = MakeSignal(channels, 4096);
    const RenderOutcome out = Render(input, With({ { "Threshold", 0.5 } }));
    EXPECT_EQ(out.output.NumChannels(), channels);
    EXPECT_GT(out.summary.peakOut, 0.0);
  }
}

TEST_F(RenderThroughBundle, SavedStateRestoredIntoANewInstanceRendersTheSame)
{
  const AudioBuffer input = MakeSignal(2, kRate / 4);
  const RenderOutcome first = Render(input, With({ { "Threshold", 0.7 },
                                                   { "Compression", 12.0 },
                                                   { "Output Gain", 3.0 },
                                                   { "HPF", 150.0 },
                                                   { "Mix", 80.0 },
                                                   { "Oversampling", 1.0 } }));
  ASSERT_EQ(first.stateOut.size(), kStateChunkSize);
  const DecodedState saved = DecodeStateChunk(first.stateOut, "state");
  // Values are addressed by position in the state: index 3 holds HPF and index 8 Oversampling.
  EXPECT_EQ(saved.values[3], 150.0);
  EXPECT_EQ(saved.values[8], 1.0);

  // No parameter is set here, so whatever makes the second render match can only come from the
  // saved state.
  RenderSettings restore;
  restore.stateIn = first.stateOut;
  const RenderOutcome second = Render(input, restore);
  EXPECT_EQ(second.output.channels, first.output.channels);
  EXPECT_EQ(second.stateOut, first.stateOut);
  // The restored oversampling must also bring back its latency, not just its value.
  EXPECT_EQ(second.summary.latency, 64);
}

TEST_F(RenderThroughBundle, AutomationLandsOnTheFirstBlockStartingAtOrAfterItsTime)
{
  // "Bypass" 0 makes the effect copy its input exactly, which shows the block it landed on.
  const AudioBuffer input = MakeSignal(2, kRate / 4);
  struct Case
  {
    const char* time;
    int64_t firstCopiedFrame;
  };
  // At 48 kHz, 0.1 s is frame 4800, inside the block at 4608, so the change waits for 5120. The
  // second time is frame 5120 itself and takes effect there. 0.1067 s is frame 5121.6, just too
  // late for that block, so it lands on 5632.
  const Case cases[] = { { "0.1", 5120 }, { "0.10666666666666667", 5120 }, { "0.1067", 5632 } };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.time);
    RenderSettings settings = With({ { "Threshold", 0.5 } });
    const AutomationFile file = AutomationFile::Parse(std::string(c.time) + " Bypass 0\n", "auto");
    settings.automation = file.Events();
    settings.automationSource = "auto";
    const RenderOutcome out = Render(input, settings);
    ExpectDelayedCopy(out.output, input, 0, c.firstCopiedFrame, input.NumFrames());
    // The block before still ran through the compressor.
    const int64_t before = c.firstCopiedFrame - 1;
    EXPECT_NE(out.output.channels[0][static_cast<size_t>(before)], input.channels[0][static_cast<size_t>(before)]);
  }
}

TEST_F(RenderThroughBundle, LatencyChangesDuringTheRenderAreReported)
{
  const AudioBuffer input = MakeSignal(2, kRate / 4);
  RenderSettings settings;
  // The second event, at frame 9600, falls due at the block starting at 9728, well before the
  // input's 12000 frames end, so both changes can be reported.
  const AutomationFile file = AutomationFile::Parse("0.05 Oversampling 1\n0.2 Oversampling 0\n", "auto");
  settings.automation = file.Events();
  const RenderOutcome out = Render(input, settings);
  ASSERT_EQ(out.latencyChanges.size(), 2u);
  // 0.05 s = frame 2400 lands on the block at 2560; the report comes after that block.
  EXPECT_EQ(out.latencyChanges[0].frame, 2560 + 512);
  EXPECT_EQ(out.latencyChanges[0].to, 64);
  EXPECT_EQ(out.latencyChanges[1].from, 64);
  EXPECT_EQ(out.latencyChanges[1].to, 0);
  // The output is not shifted, although the latency was 64 for part of the render.
  EXPECT_EQ(out.alignment, 0);
}

TEST_F(RenderThroughBundle, MasterBypassPassesTheInputDelayedByTheReportedLatency)
{
  const AudioBuffer input = MakeSignal(2, 8192);
  RenderSettings settings = With({ { "Threshold", 0.0 } });
  settings.masterBypass = true;
  settings.raw = true;
  // With a latency of 0 the bypassed output needs no shift and equals the input from the first
  // frame.
  EXPECT_EQ(Render(input, settings).output.channels, input.channels);

  // With oversampling on the plug-in reports 64; the host's bypass then keeps that delay.
  PluginInstance instance(*bundle, 2, kRate);
  ApplySetting(instance, { "Oversampling", 1.0, "--set" });
  constexpr int kBlock = 512;
  std::vector<float> outL(static_cast<size_t>(input.NumFrames())), outR(outL.size());
  // 8192 frames make exactly 16 blocks; a length that is not a multiple of kBlock would run the
  // pointers past the buffers.
  for (int64_t pos = 0; pos < input.NumFrames(); pos += kBlock)
  {
    const float* in[2] = { input.channels[0].data() + pos, input.channels[1].data() + pos };
    float* out[2] = { outL.data() + pos, outR.data() + pos };
    // The first four blocks are processed normally and bypass starts at frame 2048, so the plug-in
    // is already running with oversampling when it is switched.
    instance.Render(in, out, nullptr, kBlock, pos >= 4 * kBlock);
  }
  EXPECT_EQ(instance.Controller().Latency(), 64);
  const AudioBuffer output { kRate, 0, { outL, outR } };
  // Starting at 2048 + 64 = 2112 keeps both the output frame and the input frame it is compared
  // with inside the bypassed part.
  ExpectDelayedCopy(output, input, 64, 4 * kBlock + 64, input.NumFrames());
}

TEST_F(RenderThroughBundle, TheMeterReadingReachesTheHostAfterTheRender)
{
  const RenderOutcome out = Render(MakeSignal(2, kRate / 2), With({ { "Threshold", -0.5 }, { "Compression", 20.0 } }));
  // The reading is optional, so its presence is asserted before it is dereferenced.
  ASSERT_TRUE(out.summary.meter.has_value());
  EXPECT_GT(*out.summary.meter, 0.0);
  EXPECT_LT(*out.summary.meter, 1.0); // heavy gain reduction pulls the needle down
}

TEST_F(RenderThroughBundle, ExternalSidechainFeedsTheDetectorFromTheSidechainFile)
{
  const AudioBuffer input = MakeSignal(2, kRate / 4);
  AudioBuffer silentKey = MakeSignal(1, kRate / 4);
  // Zeroing a generated signal keeps its length and sample rate matched to the input.
  silentKey.channels[0].assign(silentKey.channels[0].size(), 0.0f);
  const AudioBuffer loudKey = MakeSignal(1, kRate / 4);

  RenderSettings settings = With({ { "Threshold", 0.0 }, { "Compression", 20.0 } });
  // The silent key is passed here too, but extSidechain is still off; the next render differs only
  // in that flag.
  const RenderOutcome internal = Render(input, settings, &silentKey);
  settings.extSidechain = true;
  const RenderOutcome quietKey = Render(input, settings, &silentKey);
  const RenderOutcome keyed = Render(input, settings, &loudKey);
  // The choice of sidechain is stored in the state as well as used for the render.
  EXPECT_EQ(DecodeStateChunk(keyed.stateOut, "s").values[kStateExtSidechainIndex], 1.0);
  // A silent key leaves the gain at 0 dB: louder than the internally detected render.
  EXPECT_GT(quietKey.summary.peakOut, internal.summary.peakOut);
  // Only the key's content differs between these two renders, so a difference in output shows that
  // the detector follows the file.
  EXPECT_NE(keyed.output.channels, quietKey.output.channels);
}

} // namespace
} // namespace varnel::host::test
