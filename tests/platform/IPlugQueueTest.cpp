/*
 * Exercises a fixed-capacity queue, first on one thread for its empty, full and wrapping states,
 * then with one producer and one consumer thread. Push and Pop report failure by returning false
 * and do not wait, so callers that need every element must retry.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/iplug/IPlugQueue.h"
#include "platform/iplug/ParamTuple.h"

using iplug::IPlugQueue;
using iplug::ParamTuple;

TEST(IPlugQueue, EmptyPopFailsAndLeavesTheTarget)
{
  IPlugQueue<ParamTuple> queue(4);
  ParamTuple out(7, 0.25);
  EXPECT_FALSE(queue.Pop(out));
  EXPECT_EQ(out.idx, 7);
  EXPECT_EQ(out.value, 0.25);
  EXPECT_EQ(queue.ElementsAvailable(), 0u);
}

TEST(IPlugQueue, FullPushFailsAndDropsTheNewest)
{
  // All three places are usable. The fourth push is refused, and it must not overwrite the oldest
  // element.
  IPlugQueue<ParamTuple> queue(3);
  EXPECT_TRUE(queue.Push({5, 0.1}));
  EXPECT_TRUE(queue.Push({5, 0.2}));
  EXPECT_TRUE(queue.Push({5, 0.3}));
  EXPECT_FALSE(queue.Push({5, 0.4}));
  EXPECT_EQ(queue.ElementsAvailable(), 3u);

  ParamTuple out;
  for (double expected : {0.1, 0.2, 0.3})
  {
    ASSERT_TRUE(queue.Pop(out));
    EXPECT_EQ(out.value, expected);
  }
  EXPECT_FALSE(queue.Pop(out));
}

TEST(IPlugQueue, WrapsAroundInOrder)
{
  IPlugQueue<int> queue(3);
  int next = 0, expected = 0;
  for (int round = 0; round < 10; ++round)
  {
    // A refused number is not counted, so the next round offers it again. The first round pushes
    // three and later ones two, since one element stays behind each time; that carries the
    // positions past the end repeatedly.
    while (queue.Push(next))
      ++next;
    EXPECT_EQ(queue.ElementsAvailable(), 3u);
    int out = -1;
    ASSERT_TRUE(queue.Pop(out));
    EXPECT_EQ(out, expected++);
    ASSERT_TRUE(queue.Pop(out));
    EXPECT_EQ(out, expected++);
    EXPECT_EQ(queue.ElementsAvailable(), 1u);
  }
}

// One producer and one consumer at full speed: every accepted element arrives once, in order.
TEST(IPlugQueue, ProducerAndConsumerThreadsKeepOrder)
{
  constexpr int kCount = 200000;
  IPlugQueue<int> queue(16);
  std::thread producer([&] {
    // The index advances only on success, so an element refused by a full queue is tried again and
    // none is skipped.
    for (int i = 0; i < kCount;)
    {
      if (queue.Push(i))
        ++i;
    }
  });
  int expected = 0;
  while (expected < kCount)
  {
    int out;
    if (queue.Pop(out))
    {
      // A lost, repeated or reordered element would break the unbroken count here.
      ASSERT_EQ(out, expected);
      ++expected;
    }
  }
  producer.join();
  EXPECT_EQ(queue.ElementsAvailable(), 0u);
}
