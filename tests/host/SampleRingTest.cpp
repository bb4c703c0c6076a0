#include "host/render/SampleRing.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace varnel::host {
namespace {

// Pieces of ever-changing sizes (a reader's wish and a writer's piece fitting in the ring together),
// written and read on two threads, arrive whole and in order
// through a ring much smaller than what passes.
TEST(SampleRing, EveryFramePassesInOrderWhateverThePieceSizes)
{
  constexpr int64_t kTotal = 200000;
  SampleRing ring(2, 1000);
  std::thread writer([&] {
    std::vector<float> a(1000), b(1000);
    for (int64_t pos = 0, step = 1; pos < kTotal; pos += step, step = step % 699 + 37)
    {
      const int64_t n = std::min(step, kTotal - pos);
      for (int64_t i = 0; i < n; ++i)
      {
        a[static_cast<size_t>(i)] = static_cast<float>(pos + i);
        b[static_cast<size_t>(i)] = -static_cast<float>(pos + i);
      }
      const float* planes[] = { a.data(), b.data() };
      ASSERT_TRUE(ring.WaitForSpace(n));
      ring.Write(planes, n);
    }
    ring.Close();
  });
  std::vector<float> a(1000), b(1000);
  float* planes[] = { a.data(), b.data() };
  int64_t pos = 0;
  for (int64_t want = 3;; want = want % 250 + 11)
  {
    const int64_t available = ring.WaitForData(want);
    ASSERT_GE(available, 0);
    if (available == 0)
      break;
    const int64_t n = std::min(want, available);
    ring.Read(planes, n);
    for (int64_t i = 0; i < n; ++i)
    {
      ASSERT_EQ(a[static_cast<size_t>(i)], static_cast<float>(pos + i));
      ASSERT_EQ(b[static_cast<size_t>(i)], -static_cast<float>(pos + i));
    }
    pos += n;
  }
  writer.join();
  EXPECT_EQ(pos, kTotal);
}

// A reader waiting for data and a writer waiting for room both return when the ring is aborted.
TEST(SampleRing, AbortWakesBothSides)
{
  SampleRing empty(1, 16);
  SampleRing full(1, 16);
  std::vector<float> samples(16, 1.0f);
  const float* planes[] = { samples.data() };
  full.Write(planes, 16);
  int64_t read = 0;
  bool wrote = true;
  std::thread reader([&] { read = empty.WaitForData(8); });
  std::thread writer([&] { wrote = full.WaitForSpace(1); });
  empty.Abort();
  full.Abort();
  reader.join();
  writer.join();
  EXPECT_EQ(read, -1);
  EXPECT_FALSE(wrote);
}

} // namespace
} // namespace varnel::host
