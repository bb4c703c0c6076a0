/*
 * Drives the plug-in through the host's chunk calls and checks what is saved, restored, compared
 * and refused. The fixture gives a test an initialised instance and a fake controller that records
 * the plug-in's parameter requests. Test data is raw state bytes in a record whose claimed size
 * may differ from what it really holds. Results are read back by saving again and by looking
 * straight at the plug-in's parameters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/iplug/aax/IPlugAAX.h"
#include "config/EParams.h"
#include "plugin/Varnel.h"
#include "tests/support/FakeController.h"
#include "tests/support/NewEffect.h"
#include "tests/support/StateLayout.h"

namespace {

using Values = testsupport::ParamValues;
using testsupport::kDefaultValues;

constexpr AAX_CTypeID kVKT1 = AAX_FourCC("VKT1");
constexpr Values kRestored{1.0, 4.0, -6.0, 100.0, 50.0, 0.5, 1.0, 0.0, 1.0};

// A chunk record of the host's with room for `size` bytes of data.
struct Record
{
  explicit Record(size_t size) : bytes(AAX_SPlugInChunkHeaderSize + size, 0) {}
  AAX_SPlugInChunk* Get() { return reinterpret_cast<AAX_SPlugInChunk*>(bytes.data()); }
  std::vector<unsigned char> bytes;
};

std::vector<unsigned char> StateBytes(int32_t width, int32_t height, float scale, const Values& values)
{
  return testsupport::StateBytes({width, height, scale}, values);
}

// The room allotted follows `data`, while mSize is whatever the caller claims; keeping the two
// apart lets a test give a record that misstates its length.
Record MakeRecord(const std::vector<unsigned char>& data, int32_t claimedSize, AAX_CTypeID id = kVKT1)
{
  Record record(data.size());
  record.Get()->mChunkID = id;
  record.Get()->mSize = claimedSize;
  if (!data.empty())
    std::memcpy(record.Get()->mData, data.data(), data.size());
  return record;
}

class ChunkRequests : public ::testing::Test
{
protected:
  // Also called by hand inside a test, so it replaces the controller to drop requests recorded for
  // the previous instance. `effect` holds the reference that TearDown releases; `varnel` is the
  // same object and owns nothing.
  void SetUp() override
  {
    controller = testhost::FakeController{};
    effect = testhost::NewEffect();
    ASSERT_NE(effect, nullptr);
    varnel = dynamic_cast<Varnel*>(effect);
    ASSERT_NE(varnel, nullptr);
    controller.effect = effect;
    ASSERT_EQ(effect->Initialize(&controller), AAX_SUCCESS);
  }
  void TearDown() override
  {
    effect->Uninitialize();
    effect->Release();
  }

  std::vector<unsigned char> Save()
  {
    uint32_t size = 0;
    EXPECT_EQ(effect->GetChunkSize(kVKT1, &size), AAX_SUCCESS);
    Record record(size);
    EXPECT_EQ(effect->GetChunk(kVKT1, record.Get()), AAX_SUCCESS);
    EXPECT_EQ(record.Get()->mSize, static_cast<int32_t>(size));
    EXPECT_EQ(record.Get()->mChunkID, kVKT1);
    const unsigned char* data = reinterpret_cast<const unsigned char*>(record.Get()->mData);
    return {data, data + record.Get()->mSize};
  }

  Values Current() const
  {
    Values v{};
    for (int i = 0; i < kNumParams; ++i)
      v[i] = varnel->GetParam(i)->Value();
    return v;
  }

  int32_t Changes() const
  {
    int32_t n = -1;
    effect->GetNumberOfChanges(&n);
    return n;
  }

  testhost::FakeController controller;
  AAX_IEffectParameters* effect = nullptr;
  Varnel* varnel = nullptr;
};

TEST_F(ChunkRequests, NewInstanceHasOneChunkOfEightyFourBytes)
{
  int32_t count = 0;
  EXPECT_EQ(effect->GetNumberOfChunks(&count), AAX_SUCCESS);
  EXPECT_EQ(count, 1);
  AAX_CTypeID id = 0;
  EXPECT_EQ(effect->GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
  EXPECT_EQ(id, kVKT1);
  // 84 is 12 bytes of editor width, height and scale plus nine doubles; no editor has been open,
  // so its three fields are zero.
  EXPECT_EQ(Save(), StateBytes(0, 0, 0.f, kDefaultValues));
}

TEST_F(ChunkRequests, OtherIndexOrIdentifierIsRefusedAndChangesNothing)
{
  for (int32_t index : {1, -1, 1000})
  {
    // Outputs are preloaded with odd values to show which ones a refusal clears (id, size) and
    // which it leaves alone (the record's mSize below).
    AAX_CTypeID id = 123;
    EXPECT_EQ(effect->GetChunkIDFromIndex(index, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
    EXPECT_EQ(id, 0u);
  }
  const AAX_CTypeID other = AAX_FourCC("VKT2");
  uint32_t size = 99;
  EXPECT_EQ(effect->GetChunkSize(other, &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0u);
  Record record(84);
  record.Get()->mSize = 7;
  EXPECT_EQ(effect->GetChunk(other, record.Get()), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(record.Get()->mSize, 7);

  Record restore = MakeRecord(StateBytes(718, 271, 1.5f, kRestored), 84, other);
  EXPECT_EQ(effect->SetChunk(other, restore.Get()), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(Current(), kDefaultValues);
  EXPECT_EQ(Changes(), 0);
  EXPECT_TRUE(controller.setRequests.empty());
  EXPECT_EQ(Save(), StateBytes(0, 0, 0.f, kDefaultValues));
}

TEST_F(ChunkRequests, RestoreTakesWhatTheRecordHoldsAtAnyLength)
{
  std::vector<unsigned char> full = StateBytes(718, 271, 1.5f, kRestored);
  full.resize(100, 0xEE); // bytes after the state are ignored
  // The lengths fall on and beside field boundaries: 4, 8 and 12 end the editor fields, 20 ends
  // the first value, 36 the third and 84 the last.
  for (int32_t length : {0, 1, 4, 7, 8, 11, 12, 19, 20, 36, 83, 84, 100})
  {
    SCOPED_TRACE(length);
    // A fresh instance for each length, or values and the change count would carry over from the
    // one before. The test framework's own SetUp and TearDown still pair up with these.
    TearDown();
    SetUp();
    const std::vector<unsigned char> data(full.begin(), full.begin() + length);
    Record record = MakeRecord(data, length);
    EXPECT_EQ(effect->SetChunk(kVKT1, record.Get()), AAX_SUCCESS);

    // Only whole doubles count: 19 bytes give (19 - 12) / 8 = 0 values, 36 give 3, 83 give 8, and
    // 100 would give 11 but is capped at 9.
    const int nRead = length < 12 ? 0 : std::min<int>(kNumParams, (length - 12) / 8);
    Values expected = kDefaultValues;
    for (int i = 0; i < nRead; ++i)
      expected[i] = kRestored[i];
    EXPECT_EQ(Current(), expected);
    EXPECT_EQ(Changes(), 1);

    // Every host parameter is told its value; the two without one are not.
    const std::vector<std::string> ids{"1", "2", "3", "4", "5", "8", "9"};
    ASSERT_EQ(controller.setRequests.size(), ids.size());
    for (size_t k = 0; k < ids.size(); ++k)
    {
      EXPECT_EQ(controller.setRequests[k].first, ids[k]);
      // Host identifiers start at 1 and parameter indices at 0, so "8" is compared with parameter
      // 7.
      EXPECT_EQ(controller.setRequests[k].second, varnel->GetParam(std::stoi(ids[k]) - 1)->GetNormalized());
    }

    // With the editor closed the fields read become the remembered ones.
    EXPECT_EQ(Save(), StateBytes(length >= 4 ? 718 : 0, length >= 8 ? 271 : 0, length >= 12 ? 1.5f : 0.f, expected));
  }
}

TEST_F(ChunkRequests, SizeClaimsBeyondTheDataAreNeverRead)
{
  // The record really holds 84 bytes: a huge claim reads the state and nothing after it.
  Record huge = MakeRecord(StateBytes(718, 271, 1.f, kRestored), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(effect->SetChunk(kVKT1, huge.Get()), AAX_SUCCESS);
  EXPECT_EQ(Current(), kRestored);

  // Its values differ from those just restored, so reading them in spite of the negative size
  // would show.
  Record negative = MakeRecord(StateBytes(0, 0, 0.f, kDefaultValues), -84);
  EXPECT_EQ(effect->SetChunk(kVKT1, negative.Get()), AAX_SUCCESS);
  EXPECT_EQ(Current(), kRestored); // read as an empty chunk
  EXPECT_EQ(Changes(), 2);
  EXPECT_EQ(effect->SetChunk(kVKT1, nullptr), AAX_ERROR_NULL_OBJECT);
}

TEST_F(ChunkRequests, NonFiniteValuesAreRestoredAsDefaultsAndZeroScale)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (float scale : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()})
  {
    SCOPED_TRACE(scale);
    // 1e300 and -1e300 are finite, so they cover a different case from the rest: values far too
    // large, which come back as 100 and 0.
    Record record = MakeRecord(StateBytes(718, 271, scale, {nan, inf, -inf, nan, 1e300, nan, nan, nan, -1e300}), 84);
    EXPECT_EQ(effect->SetChunk(kVKT1, record.Get()), AAX_SUCCESS);
    const Values expected{3.0, 100.0, -20.0, 20.0, 100.0, 0.0, 0.0, 1.0, 0.0};
    EXPECT_EQ(Current(), expected);
    EXPECT_EQ(Save(), StateBytes(718, 271, 0.f, expected));
  }
}

TEST_F(ChunkRequests, CompareAgainstTheCurrentParameterValues)
{
  const std::vector<unsigned char> saved = Save();
  AAX_CBoolean equal = 0;
  Record same = MakeRecord(saved, 84);
  EXPECT_EQ(effect->CompareActiveChunk(same.Get(), &equal), AAX_SUCCESS);
  EXPECT_EQ(equal, 1);

  // The editor fields take no part; a difference below the tolerance still matches.
  std::vector<unsigned char> close = StateBytes(718, 271, 2.f, kDefaultValues);
  const double nearHPF = 20.0 + 1e-6;
  // Values follow the 12 bytes of editor fields at 8 bytes apiece; this overwrites one in place
  // with a number 1e-6 away from 20.
  std::memcpy(close.data() + 12 + 8 * kHPF, &nearHPF, 8);
  Record nearly = MakeRecord(close, 84);
  EXPECT_EQ(effect->CompareActiveChunk(nearly.Get(), &equal), AAX_SUCCESS);
  EXPECT_EQ(equal, 1);

  ASSERT_EQ(effect->UpdateParameterNormalizedValue("1", 0.5), AAX_SUCCESS); // Threshold 1.0
  EXPECT_EQ(effect->CompareActiveChunk(same.Get(), &equal), AAX_SUCCESS);
  EXPECT_EQ(equal, 0);

  // `saved` no longer matches the live values at this point, so the identifier alone accounts for
  // the equal result.
  Record other = MakeRecord(saved, 84, AAX_FourCC("ABCD"));
  EXPECT_EQ(effect->CompareActiveChunk(other.Get(), &equal), AAX_SUCCESS);
  EXPECT_EQ(equal, 1);

  // A record too short to hold every value never matches, and is not read past its end.
  const std::vector<unsigned char> current = Save();
  // 36 bytes hold the first three values, and these do match the live ones; the missing six are
  // what make the answer unequal.
  Record shortRecord = MakeRecord({current.begin(), current.begin() + 36}, 36);
  EXPECT_EQ(effect->CompareActiveChunk(shortRecord.Get(), &equal), AAX_SUCCESS);
  EXPECT_EQ(equal, 0);
  Record full = MakeRecord(current, 84);
  EXPECT_EQ(effect->CompareActiveChunk(full.Get(), &equal), AAX_SUCCESS);
  EXPECT_EQ(equal, 1);
}

} // namespace
