// Writes a fixed 32-bit float WAV file for the cross-architecture renders:
// noise and tone bursts at levels from 0 to -48 dB with silences between, so
// the compressor attacks, holds, releases and crosses its knee both ways.
//
//   varnel-test-signal OUT.wav CHANNELS RATE SECONDS SEED
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

class Noise
{
public:
  explicit Noise(uint64_t seed) : s(seed | 1) {}
  // Uniform in [-1, 1); xorshift, the same on every machine and library.
  float next()
  {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<float>(static_cast<double>(s >> 40) * 0x1p-23 - 1.0);
  }

private:
  uint64_t s;
};

void put16(std::vector<unsigned char>& b, uint32_t v)
{
  b.push_back(v & 0xff);
  b.push_back((v >> 8) & 0xff);
}

void put32(std::vector<unsigned char>& b, uint32_t v)
{
  put16(b, v & 0xffff);
  put16(b, v >> 16);
}

void putTag(std::vector<unsigned char>& b, const char* tag)
{
  b.insert(b.end(), tag, tag + 4);
}

bool parse(const char* text, long min, long max, long& out)
{
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && out >= min && out <= max;
}

} // namespace

int main(int argc, char** argv)
{
  long channels, rate, seconds, seed;
  if (argc != 6 || !parse(argv[2], 1, 8, channels) || !parse(argv[3], 8000, 384000, rate) ||
      !parse(argv[4], 1, 60, seconds) || !parse(argv[5], 0, 1L << 30, seed))
  {
    std::fprintf(stderr, "usage: varnel-test-signal OUT.wav CHANNELS(1-8) RATE SECONDS(1-60) SEED\n");
    return 2;
  }

  // Plain arithmetic only: levels as constants, a parabolic tone.
  const float levels[] = {1.0f, 0.3981f, 0.1585f, 0.0631f, 0.0251f, 0.0040f};
  const long frames = rate * seconds;
  const long burst = rate / 4;
  Noise noise(static_cast<uint64_t>(seed) * 0x9e3779b97f4a7c15ull);

  std::vector<unsigned char> out;
  const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 4);
  putTag(out, "RIFF");
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 3); // IEEE float
  put16(out, static_cast<uint32_t>(channels));
  put32(out, static_cast<uint32_t>(rate));
  put32(out, static_cast<uint32_t>(rate * channels * 4));
  put16(out, static_cast<uint32_t>(channels * 4));
  put16(out, 32);
  putTag(out, "data");
  put32(out, dataBytes);

  for (long n = 0; n < frames; ++n)
  {
    const long segment = n / burst;
    const bool silent = segment % 7 == 6;
    const float level = levels[(segment + seed) % 6];
    const long period = 60 + 13 * (segment % 5);
    const float p = static_cast<float>(n % period) / (period * 0.5f) - 1.0f;
    for (long c = 0; c < channels; ++c)
    {
      float v = segment % 2 ? 4.0f * p * (1.0f - std::fabs(p)) : noise.next();
      if (c % 2)
        v = -0.5f * v + 0.25f * noise.next();
      const float sample = silent ? 0.0f : level * v;
      uint32_t bits;
      static_assert(sizeof bits == sizeof sample);
      __builtin_memcpy(&bits, &sample, sizeof bits);
      put32(out, bits);
    }
  }

  // Written beside the target and renamed, so no half-written file remains.
  const std::string path = argv[1];
  const std::string partial = path + ".partial";
  std::FILE* f = std::fopen(partial.c_str(), "wb");
  bool ok = f != nullptr;
  if (f)
  {
    ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    ok = std::fclose(f) == 0 && ok;
  }
  if (!ok || std::rename(partial.c_str(), path.c_str()) != 0)
  {
    std::remove(partial.c_str());
    std::fprintf(stderr, "varnel-test-signal: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
