/*
 * Runs the render command in-process on small generated files and checks what a user would see:
 * exit code, printed summary, output file and saved state. Each test works in its own temporary
 * folder, and results are read back through the host's own audio reader and its state command.
 */
#include "host/files/AudioFileReader.h"
#include "tests/host/HostTestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <regex>

namespace varnel::host::test {
namespace {

TEST(RenderCommand, WritesOutInTheInputsFormatWithStateAndASummaryLine)
{
  TempDir dir;
  const AudioBuffer signal = MakeSignal(2, 24000);
  WriteAudio(dir.File("in.wav"), signal, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  const CommandResult r = RunCommand({ "render", dir.File("in.wav"), dir.File("out.wav"), "--bundle", BundlePath(),
                                       "--set", "Threshold=1.2", "--set", "Compression=6", "--set", "Output Gain=4",
                                       "--set", "oversampling=1", "--state-out", dir.File("out.state") });
  ASSERT_EQ(r.code, 0) << r.err;
  // +4 dB into 16 bits: the summary counts the samples the integer output clipped.
  EXPECT_TRUE(std::regex_match(r.out, std::regex("24000 frames, latency 64 samples, peak in -?[0-9]+\\.[0-9] dBFS, "
                                                 "peak out -?[0-9]+\\.[0-9] dBFS, meter [0-9]\\.[0-9]{3}"
                                                 "; 336 samples clipped at full scale in the output\n")))
      << r.out;
  const AudioBuffer out = ReadAudioFile(dir.File("out.wav"));
  EXPECT_EQ(out.fileFormat, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(out.NumFrames(), 24000);
  EXPECT_EQ(out.NumChannels(), 2);

  // The saved state is checked through a second command, so this covers both writing the file and
  // reading it again.
  const CommandResult shown = RunCommand({ "state", "show", dir.File("out.state") });
  ASSERT_EQ(shown.code, 0) << shown.err;
  EXPECT_NE(shown.out.find("Compression:          6\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("Oversampling:         1 (on)\n"), std::string::npos) << shown.out;
  // The exact listing also proves that the render left no temporary file beside its outputs.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string> { "in.wav", "out.state", "out.wav" }));
}

TEST(RenderCommand, MasterBypassWritesTheInputBackBitForBit)
{
  TempDir dir;
  // 24-bit samples fit a float's 24-bit significand exactly, so reading and writing them back can
  // be lossless and the comparison below can demand equality.
  WriteAudio(dir.File("in.wav"), MakeSignal(1, 4800), SF_FORMAT_WAV | SF_FORMAT_PCM_24);
  const CommandResult r = RunCommand({ "render", dir.File("in.wav"), dir.File("out.wav"), "--bundle", BundlePath(),
                                       "--master-bypass", "--quiet" });
  ASSERT_EQ(r.code, 0) << r.err;
  // With --quiet a successful render prints nothing, not even the summary line.
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadAudioFile(dir.File("out.wav")).channels, ReadAudioFile(dir.File("in.wav")).channels);
}

} // namespace
} // namespace varnel::host::test
