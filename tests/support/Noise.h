#pragma once
// Own generator: the standard distributions are not the same on every library, and test
// signals and fingerprints must give the same bits on every machine.

#include <cstdint>

namespace testsupport {

// xorshift64, uniform in [-1, 1) with 53 random bits.
class Noise
{
public:
  explicit Noise(uint64_t seed) : s(seed) {}
  double next()
  {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<double>(s >> 11) * 0x1p-52 - 1.0;
  }

private:
  uint64_t s;
};

} // namespace testsupport
