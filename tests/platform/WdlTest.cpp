/*
 * Pins down the edge cases of a string, a pointer list and a recursive mutex: length limits, bad
 * indices, ownership on deletion, and release of a lock during an exception.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/wdl/mutex.h"
#include "platform/wdl/ptrlist.h"
#include "platform/wdl/wdlstring.h"

TEST(WDL_String, SetAppendFormatBounded)
{
  WDL_String text;
  EXPECT_STREQ(text.Get(), "");
  text.Set("Output Gain", 6);
  EXPECT_STREQ(text.Get(), "Output");
  text.Append(" 1");
  // The limit of 8 counts the appended text alone. 2.25 lies exactly between two results and is
  // expected to round to the even digit, 2.2.
  text.AppendFormatted(8, " %.1f", 2.25);
  EXPECT_STREQ(text.Get(), "Output 1 2.2");
  text.SetFormatted(5, "Output %i", 10);
  EXPECT_STREQ(text.Get(), "Outpu");
  text.Set(nullptr);
  EXPECT_EQ(text.GetLength(), 0);
}

TEST(WDL_PtrList, OutOfRangeAndOwnedDeletion)
{
  WDL_PtrList<int> list;
  list.Add(new int(1));
  list.Add(new int(2));
  EXPECT_EQ(list.GetSize(), 2);
  EXPECT_EQ(*list.Get(1), 2);
  EXPECT_EQ(list.Get(2), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
  list.Delete(5, true); // nothing
  list.Delete(0, true);
  EXPECT_EQ(*list.Get(0), 2);
  list.Empty(true);
  EXPECT_EQ(list.GetSize(), 0);
}

TEST(WDL_Mutex, RecursiveAndReleasedOnException)
{
  WDL_Mutex mutex;
  {
    WDL_MutexLock outer(&mutex);
    WDL_MutexLock inner(&mutex); // the same thread may enter again
  }
  try
  {
    WDL_MutexLock lock(&mutex);
    throw 1;
  }
  catch (int)
  {
  }
  bool entered = false;
  // A recursive mutex would let this thread in again even if still held, so only another thread
  // can prove the release.
  std::thread other([&] {
    WDL_MutexLock lock(&mutex);
    entered = true;
  });
  other.join();
  EXPECT_TRUE(entered);
}
