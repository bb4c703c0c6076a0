#pragma once
// Writes audio through libsndfile, piece by piece, into an AtomicFile: in the format it was read
// in (or as 32-bit float), so a failed write leaves no file and no previous file half overwritten.

#include "host/files/AtomicFile.h"
#include "host/files/AudioBuffer.h"
#include "host/files/AudioStream.h"
#include "host/files/SndFileHandle.h"

#include <string>

namespace varnel::host {

class AudioFileWriter final : public AudioSink
{
public:
  // `format` as OutputFormat gives it. Throws HostError naming the file and the fault.
  AudioFileWriter(AtomicFile& file, int format, int channels, int sampleRate);

  void Write(const float* interleaved, int64_t frames) override;
  void Finish() override;
  bool ClipsAtFullScale() const override { return mClips; }

private:
  [[noreturn]] void Fail(const std::string& what) const;

  // Frames between two starts of the disk's writeback during a long write.
  static constexpr int64_t kWritebackFrames = 1 << 20;

  AtomicFile& mTarget;
  SndFileHandle mFile;
  bool mClips = false;
  int64_t mSinceWriteback = 0;
};

// Writes the whole buffer and commits it; throws HostError naming the file and the fault.
void WriteAudioFile(const std::string& path, const AudioBuffer& audio, bool asFloat);

// The libsndfile format word the file will be written in; throws HostError when that
// container cannot hold the requested samples.
int OutputFormat(int sourceFormat, bool asFloat);

} // namespace varnel::host
