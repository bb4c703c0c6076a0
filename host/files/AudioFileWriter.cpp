#include "host/files/AudioFileWriter.h"

#include "host/files/AtomicFile.h"
#include "host/HostError.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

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

void WriteAudioFile(const std::string& path, const AudioBuffer& audio, bool asFloat)
{
  SF_INFO info {};
  info.format = OutputFormat(audio.fileFormat, asFloat);
  info.channels = audio.NumChannels();
  info.samplerate = audio.sampleRate;
  if (!sf_format_check(&info))
    throw HostError(path + ": cannot write " + std::to_string(info.channels) + " channels at " +
                    std::to_string(info.samplerate) + " Hz in this format");

  AtomicFile target(path);
  SNDFILE* file = sf_open(target.TempPath().c_str(), SFM_WRITE, &info);
  if (!file)
    throw HostError(path + ": cannot write: " + sf_strerror(nullptr));
  // Integer formats clip what lies beyond full scale instead of wrapping it round.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // The PEAK chunk of float files carries the time of writing; the same render must give the same file.
  sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);

  const int channels = info.channels;
  const int64_t frames = audio.NumFrames();
  std::vector<float> interleaved(static_cast<size_t>(kWriteChunkFrames * channels));
  bool ok = true;
  for (int64_t start = 0; ok && start < frames; start += kWriteChunkFrames)
  {
    const int64_t n = std::min(kWriteChunkFrames, frames - start);
    for (int64_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        interleaved[static_cast<size_t>(i * channels + c)] = audio.channels[c][static_cast<size_t>(start + i)];
    ok = sf_writef_float(file, interleaved.data(), n) == n;
  }
  const std::string error = ok ? std::string() : sf_strerror(file);
  if (sf_close(file) != 0 && ok)
    throw HostError(path + ": cannot write: closing the file failed");
  if (!ok)
    throw HostError(path + ": cannot write: " + error);
  target.Commit();
}

} // namespace varnel::host
