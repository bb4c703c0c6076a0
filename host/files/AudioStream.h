#pragma once
// Audio passed along in pieces of interleaved frames, so that a render holds only a few blocks
// of a file however long it is. Each source and sink is used from one thread at a time.

#include <cstdint>
#include <optional>

namespace varnel::host {

class AudioSource
{
public:
  virtual ~AudioSource() = default;
  virtual int SampleRate() const = 0;
  virtual int Channels() const = 0;
  // The length its header states, when it states one.
  virtual std::optional<int64_t> KnownFrames() const = 0;
  // Reads up to `frames` frames; fewer only at the end, 0 after it. Throws HostError.
  virtual int64_t Read(float* interleaved, int64_t frames) = 0;
};

class AudioSink
{
public:
  virtual ~AudioSink() = default;
  // Throws HostError.
  virtual void Write(const float* interleaved, int64_t frames) = 0;
  // After the last Write; throws HostError when the data could not be completed.
  virtual void Finish() = 0;
  // Whether samples beyond full scale are clipped (integer formats).
  virtual bool ClipsAtFullScale() const = 0;
};

} // namespace varnel::host
