/*
 * Walks the chunks of a RIFF/WAVE file and compares the size its data chunk declares with the
 * bytes that follow. A file that cannot be opened or read gives the same empty text as a whole
 * one.
 */
#include "host/files/WavIntegrity.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace varnel::host {
namespace {

uint32_t LittleEndian32(const unsigned char* p)
{
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct FileCloser
{
  void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

std::string CheckWavIntegrity(const std::string& path)
{
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file)
    return {};
  if (std::fseek(file.get(), 0, SEEK_END) != 0)
    return {};
  const long fileSize = std::ftell(file.get());
  std::rewind(file.get());

  unsigned char header[12];
  if (std::fread(header, 1, sizeof header, file.get()) != sizeof header ||
      std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
    return {};

  // The first chunk starts right after the 12-byte RIFF header.
  long pos = 12;
  while (pos + 8 <= fileSize)
  {
    unsigned char chunk[8];
    if (std::fseek(file.get(), pos, SEEK_SET) != 0 || std::fread(chunk, 1, 8, file.get()) != 8)
      break;
    const uint32_t size = LittleEndian32(chunk + 4);
    // Never negative, thanks to the loop condition, so the cast below is exact. With 1044 bytes
    // and the chunk at 36, 1000 are available, and a declared 2000 is reported.
    const long available = fileSize - pos - 8;
    if (std::memcmp(chunk, "data", 4) == 0)
    {
      // 0 and 0xFFFFFFFF mark a file written as a stream, whose length was never filled in.
      if (size != 0 && size != 0xFFFFFFFFu && size > static_cast<uint64_t>(available))
        return "truncated: its data chunk declares " + std::to_string(size) + " bytes but only " +
               std::to_string(available) + " follow";
      return {};
    }
    // Chunks are padded to an even length: size 5 advances 8 + 5 + 1 = 14.
    pos += 8 + static_cast<long>(size) + (size & 1);
  }
  return {}; // libsndfile itself refuses a file without one
}

} // namespace varnel::host
