#pragma once
// The bounded hand-over of planar audio between two threads (one writes, one reads) during a
// render: a ring of a fixed number of frames, allocated up front, with no lock. A side that finds
// the ring full or empty waits; the writer closes it at its end, and either side (or a third
// thread) can abort it, which wakes and stops both. What a reader waits for plus what a writer
// writes at once must fit in the ring, or each could wait for the other.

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
    return WaitUntil(mWantSpace, frames, [&] { return Free() >= frames; });
  }

  // Writer: appends `frames` frames of each channel after WaitForSpace said they fit.
  void Write(const float* const* planar, int64_t frames, int64_t offset = 0)
  {
    const int64_t start = mWritten.load(std::memory_order_relaxed);
    for (int c = 0; c < mChannels; ++c)
      ForEachSpan(start, frames, [&](int64_t at, int64_t done, int64_t n) {
        std::memcpy(mData[c].data() + at, planar[c] + offset + done, static_cast<size_t>(n) * sizeof(float));
      });
    mWritten.store(start + frames, std::memory_order_seq_cst);
    WakeIfWanted(mWantData, Available());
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
    const bool ok = WaitUntil(mWantData, frames, [&] {
      const bool closed = mClosed.load(std::memory_order_acquire);
      available = Available();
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
    mRead.store(start + frames, std::memory_order_seq_cst);
    WakeIfWanted(mWantSpace, Free());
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

  int64_t Available() const { return mWritten.load(std::memory_order_seq_cst) - mRead.load(std::memory_order_seq_cst); }
  int64_t Free() const { return mCapacity - Available(); }

  // Both sides wait on one change counter, so that a close or an abort wakes whoever waits. A
  // waiter states how many frames it waits for, and the other side wakes it only once they are
  // there: a block at a time would wake a reader of whole chunks many times for nothing.
  template <typename Ready>
  bool WaitUntil(std::atomic<int64_t>& want, int64_t frames, Ready ready)
  {
    for (;;)
    {
      const uint32_t seen = mChanges.load(std::memory_order_seq_cst);
      if (mAborted.load(std::memory_order_acquire))
        return false;
      if (ready())
        return true;
      // Stated before the last look, so that a change after it sees the wish and wakes us.
      want.store(frames, std::memory_order_seq_cst);
      if (!ready() && !mAborted.load(std::memory_order_seq_cst))
        mChanges.wait(seen, std::memory_order_seq_cst);
      want.store(0, std::memory_order_relaxed);
    }
  }

  void WakeIfWanted(std::atomic<int64_t>& want, int64_t there)
  {
    const int64_t wanted = want.load(std::memory_order_seq_cst);
    if (wanted > 0 && there >= wanted)
      Wake();
  }

  void Wake()
  {
    mChanges.fetch_add(1, std::memory_order_seq_cst);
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
  std::atomic<int64_t> mWantData { 0 };  // frames the reading side waits for, 0 when it does not
  std::atomic<int64_t> mWantSpace { 0 }; // free frames the writing side waits for
};

} // namespace varnel::host
