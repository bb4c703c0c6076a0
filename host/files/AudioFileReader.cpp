#include "host/files/AudioFileReader.h"

#include "host/HostError.h"
#include "host/files/WavIntegrity.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include <sys/stat.h>

namespace varnel::host {
namespace {

constexpr sf_count_t kReadChunkFrames = 65536;

// A NaN or infinity would stick in the filters' states for the rest of the file.
std::string FindNonFinite(const AudioBuffer& audio)
{
  for (int c = 0; c < audio.NumChannels(); ++c)
    for (size_t i = 0; i < audio.channels[c].size(); ++i)
      if (!std::isfinite(audio.channels[c][i]))
        return "sample " + std::to_string(i) + " of channel " + std::to_string(c + 1) +
               " is not a finite number";
  return {};
}

} // namespace

AudioBuffer ReadAudioFile(const std::string& path)
{
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    throw HostError(path + ": no such file");
  if (S_ISDIR(st.st_mode))
    throw HostError(path + ": is a folder, not an audio file");

  SF_INFO info {};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file)
    throw HostError(path + ": cannot read as audio: " + sf_strerror(nullptr));

  AudioBuffer audio;
  audio.sampleRate = info.samplerate;
  audio.fileFormat = info.format;
  std::string fault = CheckWavIntegrity(path);
  if (!fault.empty())
    ;
  else if (info.channels < 1)
    fault = "no channels";
  else if (info.samplerate < 1)
    fault = "invalid sample rate";
  else if (info.frames <= 0 && (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_OGG)
    fault = "holds no audio";

  if (fault.empty())
  {
    audio.channels.assign(static_cast<size_t>(info.channels), {});
    for (auto& channel : audio.channels)
      channel.reserve(static_cast<size_t>(std::max<sf_count_t>(info.frames, 0)));
    std::vector<float> interleaved(static_cast<size_t>(kReadChunkFrames) * info.channels);
    sf_count_t total = 0;
    for (;;)
    {
      const sf_count_t got = sf_readf_float(file, interleaved.data(), kReadChunkFrames);
      if (got <= 0)
        break;
      for (int c = 0; c < info.channels; ++c)
        for (sf_count_t i = 0; i < got; ++i)
          audio.channels[c].push_back(interleaved[static_cast<size_t>(i * info.channels + c)]);
      total += got;
    }
    if (sf_error(file) != SF_ERR_NO_ERROR)
      fault = std::string("read error: ") + sf_strerror(file);
    else if (total == 0)
      fault = "holds no audio";
    else if (info.frames > 0 && total != info.frames &&
             (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_OGG)
      fault = "truncated: " + std::to_string(total) + " of " + std::to_string(info.frames) + " frames";
  }
  sf_close(file);
  if (fault.empty())
    fault = FindNonFinite(audio);
  if (!fault.empty())
    throw HostError(path + ": " + fault);
  return audio;
}

} // namespace varnel::host
