/*
 * Checks a delay line that reads the slot at its position before overwriting it, so a sample
 * returns after as many calls as the size passed to dl(). rewind() moves back to the first slot
 * but keeps the contents.
 */
#include <gtest/gtest.h>

#include <memory>

#include "dsp/maxiDelayline.h"

namespace {

// The line is large; keep it off the test's stack.
std::unique_ptr<maxiDelayline> newLine() { return std::make_unique<maxiDelayline>(); }

// Never 0 and different for each n, so a 0.0 output can only be an unwritten slot.
double input(int n) { return 0.5 + n; }

TEST(maxiDelayline, DelaysBySize)
{
  auto d = newLine();
  EXPECT_EQ(d->position, 0);
  EXPECT_EQ(d->gain, 1.0f);
  for (int n = 0; n < 500; ++n)
  {
    const double y = d->dl(input(n), 64);
    ASSERT_EQ(y, n < 64 ? 0.0 : input(n - 64)) << n;
    ASSERT_EQ(d->output, y);
  }
}

TEST(maxiDelayline, SizesOfOneOrLessDelayByOne)
{
  for (int size : {1, 0, -1, -44100})
  {
    auto d = newLine();
    for (int n = 0; n < 10; ++n)
      ASSERT_EQ(d->dl(input(n), size), n == 0 ? 0.0 : input(n - 1)) << size << " " << n;
  }
}

TEST(maxiDelayline, RewindReplaysTheStoredSlots)
{
  auto d = newLine();
  for (int n = 0; n < 100; ++n)
    d->dl(input(n), 64);
  // Slots 0..63 now hold the inputs of calls 64..99 and 36..63.
  double slots[64];
  for (int s = 0; s < 64; ++s)
    slots[s] = d->buffer[s];
  d->rewind();
  EXPECT_EQ(d->position, 0);
  EXPECT_EQ(d->output, 0.0);
  // Each call returns the old slot before storing -1.0, so one pass reads back the stored
  // contents.
  for (int s = 0; s < 64; ++s)
    ASSERT_EQ(d->dl(-1.0, 64), slots[s]) << s;
  EXPECT_EQ(slots[0], input(64));
  EXPECT_EQ(slots[63], input(63));
}

TEST(maxiDelayline, GainScalesStoredSamples)
{
  auto d = newLine();
  d->gain = 0.1f;
  d->dl(3.0, 1);
  // The gain is a float widened to double, so the result is not exactly 0.3.
  EXPECT_EQ(d->dl(0.0, 1), static_cast<double>(0.1f) * 3.0);
}

// Sizes above the capacity act as the capacity instead of leaving the buffer.
TEST(maxiDelayline, SizeAboveCapacityIsLimited)
{
  auto d = newLine();
  // Two full rounds and ten more calls, so the wrap at the end of the buffer happens twice.
  for (int n = 0; n < 2 * maxiDelayline::kCapacity + 10; ++n)
  {
    const double y = d->dl(input(n), 1 << 30);
    ASSERT_EQ(y, n < maxiDelayline::kCapacity ? 0.0 : input(n - maxiDelayline::kCapacity)) << n;
    ASSERT_LE(d->position, maxiDelayline::kCapacity);
  }
}

} // namespace
