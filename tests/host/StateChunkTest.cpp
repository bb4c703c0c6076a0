/*
 * Exercises the decoding, describing, patching and checking of an 84-byte state chunk: two 32-bit
 * integers, a float, then nine doubles. Chunk() assembles input from typed values for the text and
 * refusal tests. The layout test writes single bytes instead, so a wrong offset or byte order
 * cannot cancel out between a writer and the decoder.
 */
#include "host/HostError.h"
#include "host/files/StateChunkFile.h"
#include "host/files/StateChunkLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace varnel::host {
namespace {

// Copies the fields without padding to offsets 0, 4, 8 and 12, in the byte order of the machine
// running the test. The nine doubles take the remaining 72 bytes, and 12 + 72 = 84.
std::string Chunk(int32_t w, int32_t h, float scale, std::array<double, 9> values)
{
  std::string bytes(kStateChunkSize, '\0');
  std::memcpy(bytes.data(), &w, 4);
  std::memcpy(bytes.data() + 4, &h, 4);
  std::memcpy(bytes.data() + 8, &scale, 4);
  std::memcpy(bytes.data() + 12, values.data(), 72);
  return bytes;
}

TEST(StateChunk, ShowsEditorSizeAndTheNineValuesWithNamesAndUnits)
{
  const std::string bytes = Chunk(718, 271, 1.5f, { 1.2, 6.0, 4.0, 120.0, 75.0, 0.0, 1.0, 1.0, 0.0 });
  EXPECT_EQ(DescribeState(DecodeStateChunk(bytes, "s")),
            "editor: 718 x 271, scale 1.5\n"
            "Threshold:            1.2\n"
            "Compression:          6\n"
            "Output Gain:          4 dB\n"
            "HPF:                  120 Hz\n"
            "Mix:                  75 %\n"
            "meter:                0\n"
            "external side chain:  1 (external)\n"
            "Bypass:               1 (processing)\n"
            "Oversampling:         0 (off)\n");
}

TEST(StateChunk, DecodesTheLittleEndianLayoutAtItsOffsets)
{
  // Built byte by byte: width 0x000002CE (718) at 0, height 271 at 4, scale 2.0f at 8,
  // Threshold -1.0 at 12, Oversampling 1.0 at 76.
  std::string bytes(84, '\0');
  // 718 is 0x02CE, stored low byte first as CE 02; 271 is 0x010F, stored as 0F 01 at offset 4.
  bytes[0] = '\xCE';
  bytes[1] = '\x02';
  bytes[4] = '\x0F';
  bytes[5] = '\x01';
  bytes[11] = '\x40'; // 2.0f = 0x40000000
  // The double at 12 ends at 19, so its sign and exponent sit in the last two bytes. Index 8
  // starts at 12 + 8 * 8 = 76 and likewise ends at 83.
  bytes[18] = '\xF0';
  bytes[19] = '\xBF'; // -1.0 = 0xBFF0000000000000
  bytes[82] = '\xF0';
  bytes[83] = '\x3F'; // 1.0
  const DecodedState state = DecodeStateChunk(bytes, "s");
  EXPECT_EQ(state.editorWidth, 718);
  EXPECT_EQ(state.editorHeight, 271);
  EXPECT_EQ(state.editorScale, 2.0f);
  EXPECT_EQ(state.values[0], -1.0);
  EXPECT_EQ(state.values[8], 1.0);

  // The patch works in place and must land on index 6, at 12 + 6 * 8 = 60, which the raw bytes
  // below confirm.
  PatchStateValue(bytes, kStateExtSidechainIndex, 1.0);
  EXPECT_EQ(DecodeStateChunk(bytes, "s").values[6], 1.0);
  // The explicit length keeps the leading zero bytes, at which a plain C string would end.
  EXPECT_EQ(bytes.substr(60, 8), std::string("\0\0\0\0\0\0\xF0\x3F", 8));
}

TEST(StateChunk, RefusesFilesThatAreNotAWholeFiniteChunk)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case
  {
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
    { "", "not a Varnel state chunk (0 bytes, expected 84)" },
    { std::string(36, '\0'), "not a Varnel state chunk (36 bytes, expected 84)" },
    { std::string(85, '\0'), "not a Varnel state chunk (85 bytes, expected 84)" },
    { Chunk(0, 0, 0.0f, { nan, 2, 0, 20, 100, 0, 0, 1, 0 }), "the value of Threshold is not a finite number" },
    { Chunk(0, 0, 0.0f, { 3, 2, 0, 20, 100, 0, 0, 1, INFINITY }), "the value of Oversampling is not" },
    { Chunk(0, 0, NAN, { 3, 2, 0, 20, 100, 0, 0, 1, 0 }), "the editor scale is not a finite number" },
  };
  for (const auto& c : cases)
  {
    try
    {
      CheckStateChunk(c.bytes, "s.bin");
      ADD_FAILURE() << "accepted " << c.message;
    }
    catch (const HostError& e)
    {
      // Matching a part of the text lets a row give only the start of its message, as the
      // Oversampling one does.
      EXPECT_NE(std::string(e.what()).find(std::string("s.bin: ") + c.message), std::string::npos) << e.what();
    }
  }
  // Zero width, height and scale pass: the editor fields need not be plausible, only the scale
  // finite.
  EXPECT_NO_THROW(CheckStateChunk(Chunk(0, 0, 0.0f, { 3, 2, 0, 20, 100, 0, 0, 1, 0 }), "s.bin"));
}

} // namespace
} // namespace varnel::host
