#include "host/files/AudioFileReader.h"
#include "tests/host/BundleFixture.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace varnel::host::test {
namespace {

constexpr int kRate = 48000;
constexpr int kOversampledLatency = 64;

using StreamingRender = BundleTest;

AudioBuffer Padded(const AudioBuffer& audio, int64_t frames)
{
  AudioBuffer padded = audio;
  for (auto& channel : padded.channels)
    channel.resize(channel.size() + static_cast<size_t>(frames), 0.0f);
  return padded;
}

AudioBuffer FramesFrom(const AudioBuffer& audio, int64_t from, int64_t frames)
{
  AudioBuffer part = audio;
  for (auto& channel : part.channels)
    channel.assign(channel.begin() + from, channel.begin() + from + frames);
  return part;
}

// A file render streams through the host's rings in pieces of its own size; whatever the block
// size and however the side chain's length compares, OUT is the plug-in's raw stream of the input
// followed by the latency's worth of silence, with the side chain going on (or silent) past the
// input's end, moved earlier by the latency.
TEST_F(StreamingRender, FileOutputIsTheRawStreamMovedByTheLatencyForAnyBlockAndSideChain)
{
  TempDir dir;
  const int64_t frames = 3 * 8192 + 1234; // several of the reader's pieces, and a part
  const AudioBuffer input = MakeSignal(2, frames);
  WriteAudio(dir.File("in.wav"), input, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  struct Case
  {
    int block;
    int64_t keyFrames; // 0: no side chain
  };
  const Case cases[] = { { 512, 0 }, { 1, 0 }, { 37, frames + 5000 }, { 512, frames / 3 }, { 65536, frames + 40 } };
  for (const auto& c : cases)
  {
    SCOPED_TRACE("block " + std::to_string(c.block) + ", key " + std::to_string(c.keyFrames));
    std::vector<std::string> argv { "render", dir.File("in.wav"), dir.File("out.wav"), "--bundle", BundlePath(),
                                    "--quiet", "--block", std::to_string(c.block), "--set", "Oversampling=1",
                                    "--set", "Threshold=0.5", "--set", "Compression=8" };
    AudioBuffer key = MakeSignal(1, std::max<int64_t>(c.keyFrames, 1));
    for (auto& s : key.channels[0])
      s *= 1.5f;
    if (c.keyFrames)
    {
      WriteAudio(dir.File("key.wav"), key, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
      argv.insert(argv.end(), { "--sidechain", dir.File("key.wav"), "--ext-sidechain" });
    }
    const CommandResult r = RunCommand(argv);
    ASSERT_EQ(r.code, 0) << r.err;

    RenderSettings settings = With({ { "Oversampling", 1.0 }, { "Threshold", 0.5 }, { "Compression", 8.0 } });
    settings.blockSize = c.block;
    settings.raw = true;
    settings.extSidechain = c.keyFrames != 0;
    const RenderOutcome raw = Render(Padded(input, kOversampledLatency), settings, c.keyFrames ? &key : nullptr);
    const AudioBuffer expected = FramesFrom(raw.output, kOversampledLatency, frames);
    EXPECT_EQ(ReadAudioFile(dir.File("out.wav")).channels, expected.channels);
  }
}

// A float file whose channels hold a value at `frame` that is not a number.
void WriteWithBadSample(const std::string& path, int64_t frames, int64_t frame, int channel, float value)
{
  AudioBuffer audio = MakeSignal(2, frames);
  audio.channels[static_cast<size_t>(channel)][static_cast<size_t>(frame)] = value;
  WriteAudio(path, audio, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
}

TEST_F(StreamingRender, ANonFiniteSampleFoundMidFileStopsTheRenderWithNothingWritten)
{
  TempDir dir;
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float kInf = std::numeric_limits<float>::infinity();
  WriteWithBadSample(dir.File("nan.wav"), 200000, 150001, 1, kNaN);
  WriteWithBadSample(dir.File("inf-key.wav"), 200000, 190000, 0, -kInf);
  WriteAudio(dir.File("in.wav"), MakeSignal(2, 100000), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  WriteBytes(dir.File("existing.wav"), "keep me");
  struct Case
  {
    std::vector<std::string> extra;
    std::string in;
    std::string message;
  };
  const Case cases[] = {
    { {}, "nan.wav", "nan.wav: sample 150001 of channel 2 is not a finite number" },
    // The side chain runs on past the input's end; it is read to its end, and checked there too.
    { { "--sidechain", dir.File("inf-key.wav") }, "in.wav", "inf-key.wav: sample 190000 of channel 1 is not a finite number" },
  };
  for (const auto& c : cases)
  {
    std::vector<std::string> argv { "render", dir.File(c.in), dir.File("existing.wav"), "--bundle", BundlePath(),
                                    "--quiet", "--state-out", dir.File("out.state") };
    argv.insert(argv.end(), c.extra.begin(), c.extra.end());
    const CommandResult r = RunCommand(argv);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(ReadBytes(dir.File("existing.wav")), "keep me");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string> { "existing.wav", "in.wav", "inf-key.wav", "nan.wav" }));
  }
}

// The summary counts the samples an integer OUT clipped, exactly those beyond full scale in the
// plug-in's output, and says when the input itself peaks above full scale.
TEST_F(StreamingRender, TheSummaryCountsClippedSamplesAndAnInputAboveFullScale)
{
  TempDir dir;
  AudioBuffer loud = MakeSignal(2, kRate / 2);
  for (auto& channel : loud.channels)
    for (auto& s : channel)
      s *= 1.2f;
  WriteAudio(dir.File("loud16.wav"), loud, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  WriteAudio(dir.File("loud-float.wav"), loud, SF_FORMAT_WAV | SF_FORMAT_FLOAT);

  const AudioBuffer in16 = ReadAudioFile(dir.File("loud16.wav"));
  RenderSettings settings = With({ { "Output Gain", 6.0 } });
  const RenderOutcome memory = Render(in16, settings);
  int64_t beyond = 0;
  for (const auto& channel : memory.output.channels)
    beyond += std::count_if(channel.begin(), channel.end(), [](float s) { return std::fabs(s) > 1.0f; });
  ASSERT_GT(beyond, 0);

  const auto summary = [&](const std::string& in, std::vector<std::string> extra) {
    std::vector<std::string> argv { "render", dir.File(in), dir.File("out.wav"), "--bundle", BundlePath(),
                                    "--set", "Output Gain=6" };
    argv.insert(argv.end(), extra.begin(), extra.end());
    const CommandResult r = RunCommand(argv);
    EXPECT_EQ(r.code, 0) << r.err;
    return r.out;
  };
  const std::string clipped = "; " + std::to_string(beyond) + " samples clipped at full scale in the output\n";
  EXPECT_TRUE(summary("loud16.wav", {}).ends_with(clipped)) << summary("loud16.wav", {});
  // Float files hold what lies beyond full scale: nothing is clipped, nothing is said.
  EXPECT_EQ(summary("loud16.wav", { "--float" }).find("clipped"), std::string::npos);
  const std::string floatIn = summary("loud-float.wav", {});
  EXPECT_NE(floatIn.find("; the input peaks above full scale"), std::string::npos) << floatIn;
  EXPECT_EQ(floatIn.find("clipped"), std::string::npos) << floatIn;
}

} // namespace
} // namespace varnel::host::test
