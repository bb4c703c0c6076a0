/*
 * Helpers the host tests build on: they synthesise a signal, write it to a file in a scratch
 * folder, run a host command inside the test's own process and collect its exit code and text. A
 * test keeps its TempDir alive as long as it uses the files, because the folder goes with the
 * object. Failure to make the folder or to open an audio file for writing throws.
 */
#include "tests/host/HostTestSupport.h"

#include "host/commands/Commands.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace varnel::host::test {

std::string BundlePath()
{
  return VARNEL_TEST_BUNDLE;
}

AudioBuffer MakeSignal(int channels, int64_t frames, int sampleRate)
{
  constexpr double kPi = 3.14159265358979323846;
  AudioBuffer audio;
  audio.sampleRate = sampleRate;
  audio.fileFormat = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  audio.channels.assign(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
  // A burst starts every tenth of a second, 4800 frames at 48 kHz; sampleRate must be at least 10,
  // or the modulo below divides by zero.
  const int64_t burstEvery = sampleRate / 10;
  for (int c = 0; c < channels; ++c)
    for (int64_t i = 0; i < frames; ++i)
    {
      const double t = static_cast<double>(i) / sampleRate;
      const double sinceBurst = static_cast<double>(i % burstEvery) / sampleRate;
      // The envelope falls to e^-5, under 1 %, before the next burst. Burst and bed together stay
      // within 0.9, below full scale.
      const double burst = 0.8 * std::exp(-sinceBurst / 0.02) * std::sin(2 * kPi * (220.0 + 110.0 * c) * t);
      const double bed = 0.1 * std::sin(2 * kPi * (55.0 + 7.0 * c) * t);
      audio.channels[c][static_cast<size_t>(i)] = static_cast<float>(burst + bed);
    }
  return audio;
}

TempDir::TempDir()
{
  std::string pattern = (std::filesystem::temp_directory_path() / "varnel-host-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary folder");
  mPath = pattern;
}

TempDir::~TempDir()
{
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(mPath, ec);
}

std::vector<std::string> TempDir::Entries() const
{
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(mPath))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void WriteAudio(const std::string& path, const AudioBuffer& audio, int format)
{
  SF_INFO info {};
  info.samplerate = audio.sampleRate;
  info.channels = audio.NumChannels();
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file)
    throw std::runtime_error("cannot write " + path);
  std::vector<float> interleaved(static_cast<size_t>(audio.NumFrames() * audio.NumChannels()));
  for (int64_t i = 0; i < audio.NumFrames(); ++i)
    for (int c = 0; c < audio.NumChannels(); ++c)
      interleaved[static_cast<size_t>(i * audio.NumChannels() + c)] = audio.channels[c][static_cast<size_t>(i)];
  sf_writef_float(file, interleaved.data(), audio.NumFrames());
  sf_close(file);
}

std::string ReadBytes(const std::string& path)
{
  // A path that cannot be opened gives an empty string, not an exception.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
  std::ofstream(path, std::ios::binary) << bytes;
}

CommandResult RunCommand(const std::vector<std::string>& argv)
{
  std::ostringstream out;
  std::ostringstream err;
  CommandResult result;
  result.code = RunHost(argv, out, err);
  result.out = out.str();
  result.err = err.str();
  return result;
}

} // namespace varnel::host::test
