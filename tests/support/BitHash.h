#pragma once
// FNV-1a over the 64-bit patterns of doubles: equal hashes mean equal bits, so a changed last
// bit anywhere shows.

#include <cstdint>
#include <cstring>

namespace testsupport {

inline uint64_t BitsOf(double v)
{
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

class BitHash
{
public:
  void add(double v)
  {
    const uint64_t bits = BitsOf(v);
    for (int i = 0; i < 8; ++i)
      h = (h ^ ((bits >> (8 * i)) & 0xff)) * 0x100000001b3ull;
  }
  uint64_t value() const { return h; }

private:
  uint64_t h = 0xcbf29ce484222325ull;
};

} // namespace testsupport
