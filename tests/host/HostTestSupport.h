#pragma once
// Shared pieces of the host tests: the built bundle, test signals, temporary folders,
// WAV files and running the host's commands in-process.

#include "host/files/AudioBuffer.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace varnel::host::test {

// The bundle the build made (compile definition).
std::string BundlePath();

// A stereo or mono test signal with transients the compressor reacts to: decaying tone
// bursts over a quieter sine, different on each channel; the same for every call.
AudioBuffer MakeSignal(int channels, int64_t frames, int sampleRate = 48000);

class TempDir
{
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return (mPath / name).string(); }
  const std::filesystem::path& Path() const { return mPath; }
  // Names of the entries in the folder, sorted.
  std::vector<std::string> Entries() const;

private:
  std::filesystem::path mPath;
};

// libsndfile format word, e.g. SF_FORMAT_WAV | SF_FORMAT_PCM_24.
void WriteAudio(const std::string& path, const AudioBuffer& audio, int format);
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

struct CommandResult
{
  int code = 0;
  std::string out;
  std::string err;
};
CommandResult RunCommand(const std::vector<std::string>& argv);

} // namespace varnel::host::test
