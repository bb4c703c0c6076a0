/*
 * Checks the saved state in both directions. A state is 84 bytes: the editor's width, height and
 * scale at 4 bytes each, then nine doubles in parameter order from byte 12. StateChunk builds one
 * from known values; UnserializeState reads it into an instance and returns the position after it,
 * or -1. Results are read back through ValuesOf, VarnelInspector or a new SerializeState. A short
 * state is not rolled back: values read before its end stay.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/iplug/IByteChunk.h"
#include "config/EParams.h"
#include "tests/support/VarnelFixture.h"
#include "tests/support/VarnelInspector.h"

using iplug::IByteChunk;

namespace {

using testsupport::kDefaultValues;

IByteChunk StateChunk(int32_t width, int32_t height, float scale, const testsupport::ParamValues& values)
{
  const std::vector<unsigned char> bytes = testsupport::StateBytes({width, height, scale}, values);
  IByteChunk chunk;
  chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()));
  return chunk;
}

} // namespace

TEST(VarnelState, NewInstanceSavesZeroEditorFieldsThenTheDefaults)
{
  auto varnel = MakeVarnel();
  IByteChunk chunk;
  EXPECT_TRUE(varnel->SerializeState(chunk));
  ASSERT_EQ(chunk.Size(), 84);

  const IByteChunk expected = StateChunk(0, 0, 0.0f, kDefaultValues);
  EXPECT_EQ(std::vector<uint8_t>(chunk.GetData(), chunk.GetData() + 84),
            std::vector<uint8_t>(expected.GetData(), expected.GetData() + 84));
}

TEST(VarnelState, SaveAppendsToWhatTheChunkHolds)
{
  auto varnel = MakeVarnel();
  IByteChunk chunk;
  const int32_t marker = 0x12345678;
  chunk.Put(&marker);
  EXPECT_TRUE(varnel->SerializeState(chunk));
  EXPECT_EQ(chunk.Size(), 88);
  double threshold = 0.0;
  // The marker moves the state on by 4, so the first double, at 12 in the state, stands at 16; Get
  // returns the position after it, 16 + 8 = 24.
  EXPECT_EQ(chunk.Get(&threshold, 16), 24);
  EXPECT_EQ(threshold, 3.0);
}

TEST(VarnelState, RestoreRoundsSteppedAndClampsEveryValue)
{
  struct Case
  {
    int idx;
    double stored;
    double restored;
  };
  // Rounding applies to the stepped kBypass and kOversampling, where 0.5 goes up to 1 and 0.49
  // down to 0; kExtSidechain keeps its 0.5 and kMix its 50.5. kHPF 19.6 becomes 20.0 through the
  // clamp, as that is its minimum, and infinity ends at its maximum of 500.
  const Case cases[] = {
    {kBypass, 0.4, 0.0},       {kBypass, 0.6, 1.0},       {kBypass, 5.0, 1.0},       {kBypass, -2.0, 0.0},
    {kCompression, 0.5, 1.0},  {kThreshold, 7.0, 3.0},    {kHPF, 19.6, 20.0},        {kMix, 50.5, 50.5},
    {kOversampling, 0.5, 1.0}, {kOversampling, 0.49, 0.0}, {kExtSidechain, 0.5, 0.5}, {kMeter, 3.0, 1.0},
    {kOutputGain, -1e300, -20.0}, {kHPF, std::numeric_limits<double>::infinity(), 500.0},
  };
  for (const Case& c : cases)
  {
    auto varnel = MakeVarnel();
    std::array<double, kNumParams> values = kDefaultValues;
    values[c.idx] = c.stored;
    EXPECT_EQ(varnel->UnserializeState(StateChunk(718, 271, 1.0f, values), 0), 84);
    values[c.idx] = c.restored;
    EXPECT_EQ(ValuesOf(*varnel), values) << "index " << c.idx << " stored " << c.stored;
  }
}

TEST(VarnelState, NaNRestoresTheDefault)
{
  auto varnel = MakeVarnel();
  // Moves the threshold to -1 + 0.5 * 4 = 1, for example, so that the 3.0 found later must come
  // from the restore.
  for (int i = 0; i < kNumParams; ++i)
    varnel->GetParam(i)->Set(varnel->GetParam(i)->GetMin() + 0.5 * varnel->GetParam(i)->GetRange());
  std::array<double, kNumParams> values;
  values.fill(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(varnel->UnserializeState(StateChunk(718, 271, 1.0f, values), 0), 84);
  EXPECT_EQ(ValuesOf(*varnel), kDefaultValues);
  VarnelInspector in(*varnel);
  EXPECT_EQ(in.mThreshold.load(), 3.0);
  EXPECT_EQ(in.mOutputGain.load(), 1.0);
  EXPECT_EQ(in.mEngaged.load(), 1);
}

TEST(VarnelState, RestoreMapsEveryParameterBeforeReturning)
{
  auto varnel = MakeVarnel();
  const std::array<double, kNumParams> values{-1.0, 10.0, -20.0, 500.0, 0.0, 0.4, 1.0, 0.0, 1.0};
  EXPECT_EQ(varnel->UnserializeState(StateChunk(718, 271, 1.0f, values), 0), 84);
  // No OnParamChange call follows the restore, so the fields show the restore's own mapping. A
  // kBypass of 0.0 gives mEngaged 0: the parameter is 1 while the effect is engaged.
  VarnelInspector in(*varnel);
  EXPECT_EQ(in.mThreshold.load(), -1.0);
  EXPECT_EQ(in.mCompression.load(), 10.0);
  EXPECT_EQ(in.mOutputGain.load(), 0.1);
  EXPECT_EQ(in.mHPF.load(), 500.0);
  EXPECT_EQ(in.mMix.load(), 0.0);
  EXPECT_EQ(in.mExtSidechain.load(), 1);
  EXPECT_EQ(in.mEngaged.load(), 0);
  EXPECT_EQ(in.mOversampling.load().factor, 2);
  EXPECT_EQ(in.mOversampling.load().latency, 64);
}

TEST(VarnelState, ShortAndLongChunks)
{
  const std::array<double, kNumParams> saved{-0.5, 4.0, 6.0, 100.0, 25.0, 0.0, 1.0, 0.0, 1.0};
  const std::array<double, kNumParams> changed{-1.0, 50.0, 12.0, 300.0, 75.0, 0.0, 0.0, 1.0, 0.0};
  struct Case
  {
    int length;
    int result;
    int valuesRead;
  };
  // valuesRead counts the whole doubles after the 12 bytes of editor fields: 36 bytes hold (36 -
  // 12) / 8 = 3, and 83 hold 8 with 7 bytes left over. Below 84 the result is -1 although those
  // values were taken; above it the extra bytes are not counted.
  const Case cases[] = {
    {0, -1, 0}, {1, -1, 0}, {8, -1, 0}, {11, -1, 0}, {12, -1, 0}, {19, -1, 0},
    {20, -1, 1}, {36, -1, 3}, {83, -1, 8}, {84, 84, 9}, {85, 84, 9}, {200, 84, 9},
  };
  for (const Case& c : cases)
  {
    auto varnel = MakeVarnel();
    // Set alone leaves the mapped fields at their defaults. At length 0, mMix must therefore go
    // from 1.0 to 75 / 100 during the failed restore.
    for (int i = 0; i < kNumParams; ++i)
      varnel->GetParam(i)->Set(changed[i]);
    IByteChunk chunk = StateChunk(718, 271, 1.0f, saved);
    chunk.Resize(c.length);
    EXPECT_EQ(varnel->UnserializeState(chunk, 0), c.result) << "length " << c.length;
    std::array<double, kNumParams> expected = changed;
    for (int i = 0; i < c.valuesRead; ++i)
      expected[i] = saved[i];
    EXPECT_EQ(ValuesOf(*varnel), expected) << "length " << c.length;
    // The mapping ran for every index, read or not.
    VarnelInspector in(*varnel);
    EXPECT_EQ(in.mMix.load(), expected[kMix] / 100.0) << "length " << c.length;
    EXPECT_EQ(in.mEngaged.load(), static_cast<int>(expected[kBypass])) << "length " << c.length;
  }
}

TEST(VarnelState, RestoreFromAStartPosition)
{
  auto varnel = MakeVarnel();
  const std::array<double, kNumParams> values{0.0, 3.0, -3.0, 40.0, 60.0, 0.0, 0.0, 1.0, 1.0};
  IByteChunk chunk;
  const int64_t prefix = -1;
  chunk.Put(&prefix);
  const IByteChunk state = StateChunk(718, 271, 1.0f, values);
  chunk.PutBytes(state.GetData(), state.Size());
  // The result is a position in the chunk, not a length: 8 + 84 = 92.
  EXPECT_EQ(varnel->UnserializeState(chunk, 8), 92);
  EXPECT_EQ(ValuesOf(*varnel), values);
  EXPECT_EQ(varnel->UnserializeState(chunk, -4), -1);
  EXPECT_EQ(varnel->UnserializeState(chunk, 1 << 30), -1);
}

TEST(VarnelState, SaveThenRestoreRoundTrips)
{
  auto source = MakeVarnel();
  const std::array<double, kNumParams> values{1.25, 17.5, -7.5, 222.0, 33.0, 0.0, 1.0, 0.0, 1.0};
  for (int i = 0; i < kNumParams; ++i)
    source->GetParam(i)->Set(values[i]);
  IByteChunk chunk;
  ASSERT_TRUE(source->SerializeState(chunk));
  auto target = MakeVarnel();
  EXPECT_EQ(target->UnserializeState(chunk, 0), 84);
  EXPECT_EQ(ValuesOf(*target), values);
}

TEST(VarnelState, EditorFieldsRestoredWhileClosedAreSavedBack)
{
  struct Case
  {
    int length;
    int32_t width, height;
    float scale;
  };
  // What a save writes after restoring the first `length` bytes of (718, 271, 1.5, ...).
  const Case cases[] = {
    {84, 718, 271, 1.5f}, {12, 718, 271, 1.5f}, {8, 718, 271, 0.0f}, {5, 718, 0, 0.0f}, {0, 0, 0, 0.0f},
  };
  // A field counts only when all its bytes are there: length 5 holds the 4 bytes of the width and
  // one of the height, so the height is saved as 0.
  for (const Case& c : cases)
  {
    auto varnel = MakeVarnel();
    IByteChunk chunk = StateChunk(718, 271, 1.5f, kDefaultValues);
    chunk.Resize(c.length);
    varnel->UnserializeState(chunk, 0);
    IByteChunk saved;
    ASSERT_TRUE(varnel->SerializeState(saved));
    ASSERT_EQ(saved.Size(), 84);
    // No case expects -1, so a Get that fills nothing would show.
    int32_t width = -1, height = -1;
    float scale = -1.f;
    saved.Get(&width, 0);
    saved.Get(&height, 4);
    saved.Get(&scale, 8);
    EXPECT_EQ(width, c.width) << "length " << c.length;
    EXPECT_EQ(height, c.height) << "length " << c.length;
    EXPECT_EQ(scale, c.scale) << "length " << c.length;
  }
}
