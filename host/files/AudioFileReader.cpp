#include "host/files/AudioFileReader.h"

#include "host/HostError.h"
#include "host/files/WavIntegrity.h"

#include <cmath>
#include <vector>

#include <sys/stat.h>

namespace varnel::host {
namespace {

constexpr int64_t kReadChunkFrames = 65536;

bool IsOgg(int format)
{
  return (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG;
}

} // namespace

AudioFileReader::AudioFileReader(std::string path) : mPath(std::move(path))
{
  struct stat st {};
  if (::stat(mPath.c_str(), &st) != 0)
    throw HostError(mPath + ": no such file");
  if (S_ISDIR(st.st_mode))
    throw HostError(mPath + ": is a folder, not an audio file");

  mFile.reset(sf_open(mPath.c_str(), SFM_READ, &mInfo));
  if (!mFile)
    throw HostError(mPath + ": cannot read as audio: " + sf_strerror(nullptr));
  // Only a regular file is looked at twice: a second reader of a pipe could take its bytes.
  std::string fault = S_ISREG(st.st_mode) ? CheckWavIntegrity(mPath) : std::string();
  if (fault.empty() && mInfo.channels < 1)
    fault = "no channels";
  else if (fault.empty() && mInfo.samplerate < 1)
    fault = "invalid sample rate";
  if (!fault.empty())
    throw HostError(mPath + ": " + fault);
}

std::optional<int64_t> AudioFileReader::KnownFrames() const
{
  // libsndfile says SF_COUNT_MAX (or 0) for a stream whose length was never written.
  if (mInfo.frames > 0 && mInfo.frames < SF_COUNT_MAX)
    return mInfo.frames;
  return std::nullopt;
}

int64_t AudioFileReader::Read(float* interleaved, int64_t frames)
{
  int64_t got = 0;
  while (!mEnded && got < frames)
  {
    const sf_count_t n = sf_readf_float(mFile.get(), interleaved + got * mInfo.channels, frames - got);
    if (n <= 0)
    {
      mEnded = true;
      CheckEnd();
      break;
    }
    CheckFinite(interleaved + got * mInfo.channels, n);
    mTotal += n;
    got += n;
  }
  return got;
}

void AudioFileReader::CheckEnd()
{
  std::string fault;
  if (sf_error(mFile.get()) != SF_ERR_NO_ERROR)
    fault = std::string("read error: ") + sf_strerror(mFile.get());
  else if (mTotal == 0)
    fault = "holds no audio";
  else if (KnownFrames() && mTotal != *KnownFrames() && !IsOgg(mInfo.format))
    fault = "truncated: " + std::to_string(mTotal) + " of " + std::to_string(*KnownFrames()) + " frames";
  if (!fault.empty())
    throw HostError(mPath + ": " + fault);
}

void AudioFileReader::CheckFinite(const float* interleaved, int64_t frames) const
{
  // A NaN or infinity would stick in the filters' states for the rest of the file.
  const int channels = mInfo.channels;
  for (int64_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      if (!std::isfinite(interleaved[i * channels + c]))
        throw HostError(mPath + ": sample " + std::to_string(mTotal + i) + " of channel " + std::to_string(c + 1) +
                        " is not a finite number");
}

AudioBuffer ReadAudioFile(const std::string& path)
{
  AudioFileReader reader(path);
  const int channels = reader.Channels();
  AudioBuffer audio;
  audio.sampleRate = reader.SampleRate();
  audio.fileFormat = reader.FileFormat();
  audio.channels.assign(static_cast<size_t>(channels), {});
  std::vector<float> interleaved(static_cast<size_t>(kReadChunkFrames * channels));
  for (int64_t got; (got = reader.Read(interleaved.data(), kReadChunkFrames)) > 0;)
    for (int c = 0; c < channels; ++c)
      for (int64_t i = 0; i < got; ++i)
        audio.channels[c].push_back(interleaved[static_cast<size_t>(i * channels + c)]);
  return audio;
}

} // namespace varnel::host
