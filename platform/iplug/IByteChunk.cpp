/*
 * Appends raw bytes to a vector and copies them back out by position; a successful read returns
 * the position after it, so the next read can start there.
 */
#include "platform/iplug/IByteChunk.h"

#include <climits>
#include <cstring>

namespace iplug {

int IByteChunk::PutBytes(const void* data, int size)
{
  // Wide arithmetic so that no size from outside can wrap around.
  const int64_t newSize = static_cast<int64_t>(mBytes.size()) + size;
  if (size < 0 || (size > 0 && !data) || newSize > INT_MAX)
    return -1;
  const auto* bytes = static_cast<const uint8_t*>(data);
  mBytes.insert(mBytes.end(), bytes, bytes + size);
  return static_cast<int>(newSize);
}

int IByteChunk::GetBytes(void* data, int size, int startPos) const
{
  // Summed in 64 bits: startPos 2147483647 plus size 1 would overflow an int, but here it lies
  // past the end and is refused.
  const int64_t endPos = static_cast<int64_t>(startPos) + size;
  if (startPos < 0 || size < 0 || endPos > static_cast<int64_t>(mBytes.size()) || (size > 0 && !data))
    return -1;
  if (size > 0)
    std::memcpy(data, mBytes.data() + startPos, static_cast<size_t>(size));
  return static_cast<int>(endPos);
}

int IByteChunk::Resize(int newSize)
{
  mBytes.resize(newSize > 0 ? static_cast<size_t>(newSize) : 0u, 0);
  return Size();
}

} // namespace iplug
