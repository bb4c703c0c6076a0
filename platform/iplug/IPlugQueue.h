#pragma once
// Lock-free ring for one producer thread and one consumer thread. Push fails (and drops the
// element) when the ring is full; neither side ever waits.

#include <atomic>
#include <cstddef>
#include <memory>

namespace iplug {

template <class T>
class IPlugQueue
{
public:
  // Holds up to capacity elements; the storage is allocated here, never on the render thread.
  explicit IPlugQueue(int capacity)
    : mSize(static_cast<size_t>(capacity > 0 ? capacity : 0) + 1), mData(std::make_unique<T[]>(mSize))
  {
  }

  IPlugQueue(const IPlugQueue&) = delete;
  IPlugQueue& operator=(const IPlugQueue&) = delete;

  bool Push(const T& value)
  {
    const size_t write = mWrite.load(std::memory_order_relaxed);
    const size_t next = Next(write);
    if (next == mRead.load(std::memory_order_acquire))
      return false;
    mData[write] = value;
    mWrite.store(next, std::memory_order_release);
    return true;
  }

  bool Pop(T& value)
  {
    const size_t read = mRead.load(std::memory_order_relaxed);
    if (read == mWrite.load(std::memory_order_acquire))
      return false;
    value = mData[read];
    mRead.store(Next(read), std::memory_order_release);
    return true;
  }

  size_t ElementsAvailable() const
  {
    const size_t write = mWrite.load(std::memory_order_acquire);
    const size_t read = mRead.load(std::memory_order_acquire);
    return write >= read ? write - read : mSize - read + write;
  }

  size_t Capacity() const { return mSize - 1; }

private:
  size_t Next(size_t index) const { return index + 1 == mSize ? 0 : index + 1; }

  const size_t mSize; // one slot stays free to tell full from empty
  std::unique_ptr<T[]> mData;
  std::atomic<size_t> mWrite{0};
  std::atomic<size_t> mRead{0};
};

} // namespace iplug
