/*
 * Checks audio file reading and writing by sending buffers through real files in a temporary
 * folder. A buffer's fileFormat decides how it is written and is filled in by reading, so what one
 * call reads the next can write back in the same format. Refusals arrive as HostError, which
 * ErrorOf turns into text to search. FormatOf looks at written files through libsndfile directly,
 * so a wrong format cannot be hidden by the reader under test.
 */
#include "host/files/AudioFileReader.h"
#include "host/files/AudioFileWriter.h"
#include "host/HostError.h"
#include "tests/host/HostTestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>

namespace varnel::host {
namespace {

using test::TempDir;

// libsndfile wants the format field zeroed before a file is opened for reading, hence the empty
// initializer.
int FormatOf(const std::string& path)
{
  SF_INFO info {};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (f)
    sf_close(f);
  return info.format;
}

// A HostError becomes its message and a normal return becomes "(no error)", so a search for a
// message fails cleanly when nothing was thrown. Other exception types pass through and fail the
// test.
std::string ErrorOf(const std::function<void()>& f)
{
  try
  {
    f();
  }
  catch (const HostError& e)
  {
    return e.what();
  }
  return "(no error)";
}

TEST(AudioFiles, OutputKeepsTheInputsFormatAndSampleTypeUnlessFloatIsAsked)
{
  struct Case
  {
    int format;
    int floatFormat; // what --float makes of it
  };
  const Case cases[] = {
    { SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_WAV | SF_FORMAT_FLOAT },
    { SF_FORMAT_WAV | SF_FORMAT_PCM_24, SF_FORMAT_WAV | SF_FORMAT_FLOAT },
    { SF_FORMAT_WAV | SF_FORMAT_FLOAT, SF_FORMAT_WAV | SF_FORMAT_FLOAT },
    { SF_FORMAT_AIFF | SF_FORMAT_PCM_24, SF_FORMAT_AIFF | SF_FORMAT_FLOAT },
    { SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0 },
  };
  TempDir dir;
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.format);
    // The names carry no extension: the container must be found from the contents when reading and
    // from in.fileFormat when writing.
    test::WriteAudio(dir.File("in"), test::MakeSignal(2, 4800), c.format);
    const AudioBuffer in = ReadAudioFile(dir.File("in"));
    EXPECT_EQ(in.fileFormat, c.format);
    WriteAudioFile(dir.File("same"), in, false);
    EXPECT_EQ(FormatOf(dir.File("same")), c.format);
    // Samples read from a file come back bit for bit when written in the same format.
    EXPECT_EQ(ReadAudioFile(dir.File("same")).channels, in.channels);
    // A floatFormat of 0, as for FLAC, means that asking for float must be refused.
    if (c.floatFormat)
    {
      WriteAudioFile(dir.File("float"), in, true);
      EXPECT_EQ(FormatOf(dir.File("float")), c.floatFormat);
    }
    else
      EXPECT_NE(ErrorOf([&] { WriteAudioFile(dir.File("float"), in, true); }).find("--float: FLAC files cannot hold 32-bit float samples"),
                std::string::npos);
  }
}

TEST(AudioFiles, FloatOutputCarriesNoTimeOfWriting)
{
  // libsndfile's PEAK chunk holds a time stamp, so two writes of the same audio would differ.
  TempDir dir;
  const AudioBuffer audio = test::MakeSignal(2, 480);
  WriteAudioFile(dir.File("a.wav"), audio, true);
  // The raw bytes are searched because the decoded audio would not reveal an extra chunk.
  const std::string bytes = test::ReadBytes(dir.File("a.wav"));
  EXPECT_EQ(bytes.find("PEAK"), std::string::npos);
  EXPECT_EQ(ReadAudioFile(dir.File("a.wav")).channels, audio.channels);
}

TEST(AudioFiles, IntegerOutputClipsInsteadOfWrapping)
{
  TempDir dir;
  AudioBuffer loud = test::MakeSignal(1, 16);
  loud.fileFormat = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  // Both values lie outside full scale. Wrapped to 16 bits, 1.5 would be 49152 - 65536 = -16384
  // and read back as -0.5. Clipped, it is 32767 / 32768, just under 1, while -3 becomes -32768 and
  // reads back as exactly -1.
  loud.channels[0] = std::vector<float>(16, 1.5f);
  loud.channels[0][1] = -3.0f;
  WriteAudioFile(dir.File("out.wav"), loud, false);
  const AudioBuffer back = ReadAudioFile(dir.File("out.wav"));
  EXPECT_GT(back.channels[0][0], 0.99f);
  EXPECT_EQ(back.channels[0][1], -1.0f);
}

TEST(AudioFiles, BrokenInputIsRefusedWithItsReason)
{
  TempDir dir;
  // 4800 frames of 2 channels at 3 bytes a sample make the 28800 data bytes that the half.wav
  // message must quote.
  test::WriteAudio(dir.File("good.wav"), test::MakeSignal(2, 4800), SF_FORMAT_WAV | SF_FORMAT_PCM_24);
  const std::string good = test::ReadBytes(dir.File("good.wav"));
  test::WriteBytes(dir.File("half.wav"), good.substr(0, good.size() / 2));
  test::WriteBytes(dir.File("header.wav"), good.substr(0, 44));
  test::WriteBytes(dir.File("noise.wav"), std::string(4096, '\x5A'));
  test::WriteBytes(dir.File("empty.wav"), "");
  AudioBuffer withNan = test::MakeSignal(1, 64);
  // The message counts samples from 0 and channels from 1, so channels[0][10] is "sample 10 of
  // channel 1".
  withNan.channels[0][10] = NAN;
  test::WriteAudio(dir.File("nan.wav"), withNan, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  std::filesystem::create_directory(dir.File("folder.wav"));

  struct Case
  {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
    { "half.wav", "half.wav: truncated: its data chunk declares 28800 bytes but only" },
    { "header.wav", "header.wav: truncated" },
    { "noise.wav", "noise.wav: cannot read as audio" },
    { "empty.wav", "empty.wav: cannot read as audio" },
    { "nan.wav", "nan.wav: sample 10 of channel 1 is not a finite number" },
    { "missing.wav", "missing.wav: no such file" },
    { "folder.wav", "folder.wav: is a folder" },
  };
  // The read is repeated in the failure text to show the message that came instead.
  for (const auto& c : cases)
    EXPECT_NE(ErrorOf([&] { ReadAudioFile(dir.File(c.file)); }).find(c.message), std::string::npos)
        << c.file << ": " << ErrorOf([&] { ReadAudioFile(dir.File(c.file)); });
}

TEST(AudioFiles, AFailedWriteLeavesNoFileAndKeepsTheOldOne)
{
  TempDir dir;
  const AudioBuffer audio = test::MakeSignal(2, 480);
  EXPECT_NE(ErrorOf([&] { WriteAudioFile(dir.File("nowhere/out.wav"), audio, false); }).find("does not exist"),
            std::string::npos);

  // The old contents stand in for a user's earlier output, which must survive when the encoder
  // refuses the new one.
  test::WriteBytes(dir.File("out.flac"), "previous contents");
  AudioBuffer tooManyChannels = test::MakeSignal(2, 480);
  tooManyChannels.fileFormat = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  tooManyChannels.channels.resize(9, tooManyChannels.channels[0]); // FLAC takes at most 8
  EXPECT_NE(ErrorOf([&] { WriteAudioFile(dir.File("out.flac"), tooManyChannels, false); }), "(no error)");
  EXPECT_EQ(test::ReadBytes(dir.File("out.flac")), "previous contents");
  // Listing the folder also catches a partly written temporary file, or a "nowhere" folder created
  // by the first write.
  EXPECT_EQ(dir.Entries(), std::vector<std::string> { "out.flac" });
}

} // namespace
} // namespace varnel::host
