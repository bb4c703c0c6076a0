#pragma once
// Reads an audio file through libsndfile (WAV, AIFF, FLAC, OGG, ...) piece by piece, refusing
// files whose header promises more audio than the file holds and samples that are not finite
// numbers. A file whose header states no length is read to its end.

#include "host/files/AudioBuffer.h"
#include "host/files/AudioStream.h"
#include "host/files/SndFileHandle.h"

#include <string>

namespace varnel::host {

class AudioFileReader final : public AudioSource
{
public:
  // Opens and checks the header; throws HostError naming the file and the fault.
  explicit AudioFileReader(std::string path);

  int SampleRate() const override { return mInfo.samplerate; }
  int Channels() const override { return mInfo.channels; }
  std::optional<int64_t> KnownFrames() const override;
  // At the end, throws HostError for a read error, a truncated file or one without audio.
  int64_t Read(float* interleaved, int64_t frames) override;

  int FileFormat() const { return mInfo.format; }
  const std::string& Path() const { return mPath; }

private:
  void CheckEnd();
  void CheckFinite(const float* interleaved, int64_t frames) const;

  std::string mPath;
  SF_INFO mInfo {};
  SndFileHandle mFile;
  int64_t mTotal = 0;
  bool mEnded = false;
};

// The whole file in memory; throws HostError naming the file and the fault.
AudioBuffer ReadAudioFile(const std::string& path);

} // namespace varnel::host
