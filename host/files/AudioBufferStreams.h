#pragma once
// An AudioBuffer read as an AudioSource and filled as an AudioSink, for renders held in memory.

#include "host/files/AudioBuffer.h"
#include "host/files/AudioStream.h"

#include <algorithm>

namespace varnel::host {

class AudioBufferSource final : public AudioSource
{
public:
  explicit AudioBufferSource(const AudioBuffer& audio) : mAudio(audio) {}

  int SampleRate() const override { return mAudio.sampleRate; }
  int Channels() const override { return mAudio.NumChannels(); }
  std::optional<int64_t> KnownFrames() const override { return mAudio.NumFrames(); }
  int64_t Read(float* interleaved, int64_t frames) override
  {
    const int channels = Channels();
    const int64_t n = std::min(frames, mAudio.NumFrames() - mPos);
    for (int64_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c)
        interleaved[i * channels + c] = mAudio.channels[c][static_cast<size_t>(mPos + i)];
    mPos += n;
    return n;
  }

private:
  const AudioBuffer& mAudio;
  int64_t mPos = 0;
};

class AudioBufferSink final : public AudioSink
{
public:
  explicit AudioBufferSink(AudioBuffer& audio) : mAudio(audio) {}

  void Write(const float* interleaved, int64_t frames) override
  {
    const int channels = mAudio.NumChannels();
    for (int64_t i = 0; i < frames; ++i)
      for (int c = 0; c < channels; ++c)
        mAudio.channels[c].push_back(interleaved[i * channels + c]);
  }
  void Finish() override {}
  bool ClipsAtFullScale() const override { return false; }

private:
  AudioBuffer& mAudio;
};

} // namespace varnel::host
