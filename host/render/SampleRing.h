#pragma once
// The bounded hand-over of planar audio between two threads (one writes, one reads) during a
// render: a ring of a fixed number of frames, allocated up front, with no lock. A side that finds
// the ring full or empty waits; the writer closes it at its end, and either side (or a third
// thread) can abort it, which wakes and stops both.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

namespace varnel::host {

class SampleRing
{
public:
  SampleRing(int channels, int64_t capacity)
      : mChannels(channels), mCapacity(capacity),
        mData(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(capacity)))
  {
  }

  int Channels() const { return mChannels; }
  int64_t Capacity() const { return mCapacity; }

  // Writer: waits until `frames` (<= Capacity) fit; false when aborted.
  bool WaitForSpace(int64_t frames)
  {
    return WaitUntil([&] {
      const int64_t used = mWritten.load(std::memory_order_relaxed) - mRead.load(std::memory_order_acquire);
      return mCapacity - used >= frames;
    });
  }

  // Writer: appends `frames` frames of each channel after WaitForSpace said they fit.
  void Write(const float* const* planar, int64_t frames, int64_t offset = 0)
  {
    const int64_t start = mWritten.load(std::memory_order_relaxed);
    for (int c = 0; c < mChannels; ++c)
      ForEachSpan(start, frames, [&](int64_t at, int64_t done, int64_t n) {
        std::memcpy(mData[c].data() + at, planar[c] + offset + done, static_cast<size_t>(n) * sizeof(float));
      });
    mWritten.store(start + frames, std::memory_order_release);
    Wake();
  }

  void Close()
  {
    mClosed.store(true, std::memory_order_release);
    Wake();
  }

  void Abort()
  {
    mAborted.store(true, std::memory_order_release);
    Wake();
  }

  bool Aborted() const { return mAborted.load(std::memory_order_acquire); }

  // Reader: waits until `frames` (<= Capacity) are there or the writer has closed; returns the
  // frames available (fewer only at the end), or -1 when aborted.
  int64_t WaitForData(int64_t frames)
  {
    int64_t available = 0;
    const bool ok = WaitUntil([&] {
      const bool closed = mClosed.load(std::memory_order_acquire);
      available = mWritten.load(std::memory_order_acquire) - mRead.load(std::memory_order_relaxed);
      return available >= frames || closed;
    });
    return ok ? available : -1;
  }

  // Reader: takes `frames` frames (at most what WaitForData returned) into each channel.
  void Read(float* const* planar, int64_t frames, int64_t offset = 0)
  {
    const int64_t start = mRead.load(std::memory_order_relaxed);
    for (int c = 0; c < mChannels; ++c)
      ForEachSpan(start, frames, [&](int64_t at, int64_t done, int64_t n) {
        std::memcpy(planar[c] + offset + done, mData[c].data() + at, static_cast<size_t>(n) * sizeof(float));
      });
    mRead.store(start + frames, std::memory_order_release);
    Wake();
  }

private:
  // The one or two contiguous pieces of the ring that frames [start, start + frames) occupy.
  template <typename Span>
  void ForEachSpan(int64_t start, int64_t frames, Span span) const
  {
    for (int64_t done = 0; done < frames;)
    {
      const int64_t at = (start + done) % mCapacity;
      const int64_t n = std::min(frames - done, mCapacity - at);
      span(at, done, n);
      done += n;
    }
  }

  // Both sides wait on one change counter, so that a close or an abort wakes whoever waits.
  template <typename Ready>
  bool WaitUntil(Ready ready)
  {
    for (;;)
    {
      const uint32_t seen = mChanges.load(std::memory_order_acquire);
      if (mAborted.load(std::memory_order_acquire))
        return false;
      if (ready())
        return true;
      mChanges.wait(seen, std::memory_order_acquire);
    }
  }

  void Wake()
  {
    mChanges.fetch_add(1, std::memory_order_acq_rel);
    mChanges.notify_all();
  }

  const int mChannels;
  const int64_t mCapacity;
  std::vector<std::vector<float>> mData;
  std::atomic<int64_t> mWritten { 0 };
  std::atomic<int64_t> mRead { 0 };
  std::atomic<bool> mClosed { false };
  std::atomic<bool> mAborted { false };
  std::atomic<uint32_t> mChanges { 0 };
};

} // namespace varnel::host
