/*
 * Exercises the byte buffer that holds serialized state: appending, reading at a position, and
 * resizing. Failed calls return -1, and the tests also check that such calls leave the chunk or
 * the caller's memory as it was.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/iplug/IByteChunk.h"

using iplug::IByteChunk;

TEST(IByteChunk, PutAppendsRawLittleEndianBytes)
{
  IByteChunk chunk;
  const int32_t width = 718;
  const float scale = 1.5f;
  const double value = -20.0;
  // Put returns the chunk's size after the append, hence 4, 8 and 16; Get below returns the
  // position just past what it read.
  EXPECT_EQ(chunk.Put(&width), 4);
  EXPECT_EQ(chunk.Put(&scale), 8);
  EXPECT_EQ(chunk.Put(&value), 16);

  const uint8_t expectedWidth[] = {0xCE, 0x02, 0x00, 0x00};
  EXPECT_EQ(std::memcmp(chunk.GetData(), expectedWidth, 4), 0);
  const uint8_t expectedScale[] = {0x00, 0x00, 0xC0, 0x3F};
  EXPECT_EQ(std::memcmp(chunk.GetData() + 4, expectedScale, 4), 0);

  int32_t w = 0;
  float s = 0.f;
  double v = 0.0;
  EXPECT_EQ(chunk.Get(&w, 0), 4);
  EXPECT_EQ(chunk.Get(&s, 4), 8);
  EXPECT_EQ(chunk.Get(&v, 8), 16);
  EXPECT_EQ(w, 718);
  EXPECT_EQ(s, 1.5f);
  EXPECT_EQ(v, -20.0);
}

TEST(IByteChunk, ReadsNotWhollyInsideCopyNothing)
{
  IByteChunk chunk;
  const uint8_t bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ASSERT_EQ(chunk.PutBytes(bytes, 10), 10);

  struct Case
  {
    int size;
    int pos;
    int expected;
  };
  // With ten bytes stored, 8 at 2 ends exactly at 10 and succeeds, while 8 at 3 would need 11. An
  // empty read at the very end is valid. The INT_MAX rows would overflow an int if position and
  // size were simply added.
  const Case cases[] = {
    {8, 0, 8},       {8, 2, 10},       {8, 3, -1},     {4, 10, -1}, {0, 10, 10}, {1, -1, -1},
    {8, INT_MAX, -1}, {INT_MAX, 1, -1}, {-1, 0, -1},   {4, INT_MIN, -1},
  };
  for (const Case& c : cases)
  {
    uint8_t out[16];
    // 0xAA does not occur in the source bytes, so even a partial copy would show.
    std::memset(out, 0xAA, sizeof(out));
    EXPECT_EQ(chunk.GetBytes(out, c.size, c.pos), c.expected) << "size " << c.size << " pos " << c.pos;
    if (c.expected < 0)
    {
      for (uint8_t b : out)
        EXPECT_EQ(b, 0xAA) << "copied although the read failed";
    }
  }
}

TEST(IByteChunk, PutRefusesSizesThatWouldOverflow)
{
  IByteChunk chunk;
  const uint8_t byte = 7;
  ASSERT_EQ(chunk.PutBytes(&byte, 1), 1);
  EXPECT_EQ(chunk.PutBytes(&byte, -1), -1);
  EXPECT_EQ(chunk.PutBytes(&byte, INT_MAX), -1);
  // A null source is refused only when there are bytes to copy; with size 0 the call returns the
  // unchanged size.
  EXPECT_EQ(chunk.PutBytes(nullptr, 4), -1);
  EXPECT_EQ(chunk.Size(), 1);
  EXPECT_EQ(chunk.PutBytes(nullptr, 0), 1);
}

TEST(IByteChunk, ResizeZeroFillsAndClampsNegative)
{
  IByteChunk chunk;
  EXPECT_EQ(chunk.Resize(4), 4);
  // Starts nonzero so that the 0 below must come from the chunk.
  int32_t v = -1;
  EXPECT_EQ(chunk.Get(&v, 0), 4);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(chunk.Resize(-5), 0);
}
