#pragma once
// Growable byte buffer for state chunks: values are appended and read back as their raw
// in-memory bytes (little-endian on every processor we build for), with no header.

#include <bit>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace iplug {

static_assert(std::endian::native == std::endian::little, "state chunks are little-endian");

class IByteChunk
{
public:
  // Appends size bytes; returns the new size, or -1 (nothing appended) when size is negative,
  // the bytes are missing or the chunk would outgrow an int.
  int PutBytes(const void* data, int size);

  // Copies size bytes from startPos; returns the position after them, or -1 (nothing copied)
  // when startPos is negative or the bytes do not lie wholly inside the chunk.
  int GetBytes(void* data, int size, int startPos) const;

  template <class T>
  int Put(const T* value)
  {
    static_assert(std::is_trivially_copyable_v<T>);
    return PutBytes(value, static_cast<int>(sizeof(T)));
  }

  template <class T>
  int Get(T* value, int startPos) const
  {
    static_assert(std::is_trivially_copyable_v<T>);
    return GetBytes(value, static_cast<int>(sizeof(T)), startPos);
  }

  int Size() const { return static_cast<int>(mBytes.size()); }
  // Grows with zeros or shrinks; returns the new size (negative sizes count as 0).
  int Resize(int newSize);
  void Clear() { mBytes.clear(); }
  uint8_t* GetData() { return mBytes.data(); }
  const uint8_t* GetData() const { return mBytes.data(); }

private:
  std::vector<uint8_t> mBytes;
};

} // namespace iplug
