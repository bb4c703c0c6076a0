#pragma once
// The instruments of the demo clip: each adds one hit or note into a stereo buffer.
// Only plain arithmetic and a fixed-seed noise source, so every build makes the same clip.

#include <cstdint>
#include <vector>

namespace varnel::demo {

struct StereoBuffer
{
  int sampleRate = 48000;
  std::vector<double> left;
  std::vector<double> right;
};

// xorshift32: the same white noise on every machine.
class Noise
{
public:
  explicit Noise(uint32_t seed) : mState(seed) {}
  double Next() // -1 .. 1
  {
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    return static_cast<double>(mState) / 2147483647.5 - 1.0;
  }

private:
  uint32_t mState;
};

// A pitch-swept sine with a click: a short attack that a compressor's detector has to catch.
void AddKick(StereoBuffer& out, int64_t start, double gain);
// A tuned body and a band of noise.
void AddSnare(StereoBuffer& out, int64_t start, double gain, Noise& noise);
// High-passed noise; `decaySeconds` makes it closed or open.
void AddHat(StereoBuffer& out, int64_t start, double gain, double decaySeconds, Noise& noise);
// A filtered sawtooth note at `hz` lasting `seconds`.
void AddBass(StereoBuffer& out, int64_t start, double seconds, double hz, double gain);

} // namespace varnel::demo
