#include "host/files/AudioFileWriter.h"

#include "host/HostError.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace varnel::host {
namespace {

constexpr int64_t kWriteChunkFrames = 65536;

std::string ContainerName(int format)
{
  SF_FORMAT_INFO info {};
  info.format = format & SF_FORMAT_TYPEMASK;
  // The extension names a container more briefly than its full title: "FLAC", "WAV".
  if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.extension)
    return "these";
  std::string name = info.extension;
  for (char& c : name)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Sample types that hold whole numbers up to a full scale, where louder samples are clipped.
bool IsIntegerSubtype(int format)
{
  switch (format & SF_FORMAT_SUBMASK)
  {
  case SF_FORMAT_PCM_S8:
  case SF_FORMAT_PCM_U8:
  case SF_FORMAT_PCM_16:
  case SF_FORMAT_PCM_24:
  case SF_FORMAT_PCM_32:
  case SF_FORMAT_ULAW:
  case SF_FORMAT_ALAW:
    return true;
  default:
    return false;
  }
}

} // namespace

int OutputFormat(int sourceFormat, bool asFloat)
{
  int format = sourceFormat;
  if (asFloat)
    format = (sourceFormat & (SF_FORMAT_TYPEMASK | SF_FORMAT_ENDMASK)) | SF_FORMAT_FLOAT;
  SF_INFO check {};
  check.format = format;
  check.channels = 1;
  check.samplerate = 48000;
  if (!sf_format_check(&check))
    throw HostError(asFloat ? "--float: " + ContainerName(format) + " files cannot hold 32-bit float samples"
                            : ContainerName(format) + " files cannot be written");
  return format;
}

AudioFileWriter::AudioFileWriter(AtomicFile& file, int format, int channels, int sampleRate) : mTarget(file)
{
  SF_INFO info {};
  info.format = format;
  info.channels = channels;
  info.samplerate = sampleRate;
  if (!sf_format_check(&info))
    throw HostError(file.Target() + ": cannot write " + std::to_string(channels) + " channels at " +
                    std::to_string(sampleRate) + " Hz in this format");
  mFile.reset(sf_open_fd(file.Fd(), SFM_WRITE, &info, SF_FALSE));
  if (!mFile)
    throw HostError(file.Target() + ": cannot write: " + sf_strerror(nullptr));
  mClips = IsIntegerSubtype(format);
  // Integer formats clip what lies beyond full scale instead of wrapping it round.
  sf_command(mFile.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // The PEAK chunk of float files carries the time of writing; the same render must give the same file.
  sf_command(mFile.get(), SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

void AudioFileWriter::Fail(const std::string& what) const
{
  throw HostError(mTarget.Target() + ": cannot write: " + what);
}

void AudioFileWriter::Write(const float* interleaved, int64_t frames)
{
  if (sf_writef_float(mFile.get(), interleaved, frames) != frames)
    Fail(sf_strerror(mFile.get()));
  mSinceWriteback += frames;
  if (mSinceWriteback >= kWritebackFrames)
  {
    mTarget.StartWriteback();
    mSinceWriteback = 0;
  }
}

void AudioFileWriter::Finish()
{
  // Closing writes the header's final sizes.
  if (sf_close(mFile.release()) != 0)
    Fail("completing the file failed");
}

void WriteAudioFile(const std::string& path, const AudioBuffer& audio, bool asFloat)
{
  const int format = OutputFormat(audio.fileFormat, asFloat);
  AtomicFile target(path);
  AudioFileWriter writer(target, format, audio.NumChannels(), audio.sampleRate);
  const int channels = audio.NumChannels();
  const int64_t frames = audio.NumFrames();
  std::vector<float> interleaved(static_cast<size_t>(kWriteChunkFrames * channels));
  for (int64_t start = 0; start < frames; start += kWriteChunkFrames)
  {
    const int64_t n = std::min(kWriteChunkFrames, frames - start);
    for (int64_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        interleaved[static_cast<size_t>(i * channels + c)] = audio.channels[c][static_cast<size_t>(start + i)];
    writer.Write(interleaved.data(), n);
  }
  writer.Finish();
  target.Commit();
}

} // namespace varnel::host
