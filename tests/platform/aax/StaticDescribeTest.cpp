/*
 * Checks how a setup record is translated into calls on the host's component descriptor. The
 * recording descriptor turns each field call into a line of text and keeps the properties as
 * ordered pairs, so the tests compare content and order alike. Unused optional fields still get a
 * small placeholder, which keeps the later field numbers fixed. Inconsistent records produce
 * asserts but are still described, while a failing host call ends the description with an
 * exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/aax/AAX_CHostServices.h"
#include "platform/aax/AAX_Exception.h"
#include "platform/iplug/aax/AAX_CIPlugParameters.h"
#include "tests/support/RecordingHost.h"

namespace {

using iplug::AAX_CIPlugParameters;
using iplug::AAX_SIPlugSetupInfo;
using testhost::RecordingDescriptor;
using testhost::RecordingHostServices;
using Properties = std::vector<std::pair<int, AAX_CPropertyValue>>;

// Builds the lines expected for unused fields: Placeholders(4, 3) gives private data of size 4 for
// fields 4, 5 and 6.
std::vector<std::string> Placeholders(int first, int count)
{
  std::vector<std::string> calls;
  for (int i = 0; i < count; ++i)
    calls.push_back("AddPrivateData(" + std::to_string(first + i) + ",4)");
  return calls;
}

class StaticDescribe : public ::testing::Test
{
protected:
  // Installs the recorder directly, without the startup entry point. TearDown must clear it,
  // because the recorder dies with the fixture.
  void SetUp() override { AAX_CHostServices::Set(&services); }
  void TearDown() override { AAX_CHostServices::Set(nullptr); }

  // Must stay above the descriptor, whose initializer uses it; members are constructed in
  // declaration order.
  testhost::Failures failures;
  RecordingDescriptor descriptor{failures};
  RecordingHostServices services;
};

TEST_F(StaticDescribe, SideChainComponentWithTransportOnly)
{
  AAX_SIPlugSetupInfo info;
  info.mNeedsTransport = true;
  info.mWantsSideChain = true;
  info.mInputStemFormat = info.mOutputStemFormat = AAX_eStemFormat_Stereo;
  info.mManufacturerID = AAX_FourCC("Mnfr");
  info.mProductID = AAX_FourCC("Prod");
  info.mNativeTypeID = AAX_FourCC("Nat1");
  info.mAudioSuiteTypeID = AAX_FourCC("Aud1");
  info.mLatency = 17;
  EXPECT_EQ(AAX_CIPlugParameters::StaticDescribe(&descriptor, info), AAX_SUCCESS);

  ASSERT_EQ(descriptor.components.size(), 1u);
  const auto& c = *descriptor.components[0];
  // No MIDI is requested, so fields 4 to 6 are placeholders. Transport takes field 7, and the 15
  // slots for additional input nodes follow as fields 8 to 22.
  std::vector<std::string> expected = Placeholders(4, 3);
  expected.push_back("AddMIDINode(7,3,Transport,65535)");
  for (const auto& s : Placeholders(8, 15))
    expected.push_back(s);
  // Field 23 is a placeholder because this record has no meters; with meters the same place holds
  // an AddMeters call.
  for (const char* s : {"AddAudioIn(0)", "AddAudioOut(1)", "AddAudioBufferLength(2)", "AddClock(3)",
                        "AddPrivateData(23,4)", "AddSideChainIn(24)", "AddPrivateData(26,8)", "AddDataInPort(27,8)",
                        "NewPropertyMap()", "AddProcessProc()"})
    expected.push_back(s);
  EXPECT_EQ(c.calls, expected);
  EXPECT_EQ(c.renderProc, &AAX_CIPlugParameters::StaticRenderAudio);
  ASSERT_NE(c.processProperties, nullptr);
  // Vector equality also checks the order in which properties are added. The latency of 17 appears
  // under 56, and both stereo formats appear as 0x00010002.
  const Properties props{{116, 1},
                         {56, 17},
                         {51, 0x00010002},
                         {52, 0x00010002},
                         {60, 1},
                         {300, 1},
                         {306, 1},
                         {11, AAX_CPropertyValue(AAX_FourCC("Mnfr"))},
                         {12, AAX_CPropertyValue(AAX_FourCC("Prod"))},
                         {13, AAX_CPropertyValue(AAX_FourCC("Nat1"))},
                         {14, AAX_CPropertyValue(AAX_FourCC("Aud1"))}};
  EXPECT_EQ(c.processProperties->properties, props);
  EXPECT_TRUE(services.asserts.empty());
}

TEST_F(StaticDescribe, EveryOptionOfTheRecord)
{
  AAX_SIPlugSetupInfo info;
  info.mNeedsGlobalMIDI = true;
  info.mNeedsInputMIDI = true;
  info.mInputMIDINodeName = "In";
  info.mInputMIDIChannelMask = 3;
  info.mNumAdditionalInputMIDINodes = 2;
  info.mNeedsOutputMIDI = true;
  info.mOutputMIDINodeName = "Out";
  info.mOutputMIDIChannelMask = 5;
  const AAX_CTypeID meters[] = {AAX_FourCC("mtr1"), AAX_FourCC("mtr2")};
  info.mNumMeters = 2;
  info.mMeterIDs = meters;
  info.mNumAuxOutputStems = 1;
  info.mAuxOutputStemNames[0] = "Output 2";
  info.mAuxOutputStemFormats[0] = AAX_eStemFormat_Stereo;
  info.mHybridInputStemFormat = AAX_eStemFormat_Mono;
  info.mHybridOutputStemFormat = AAX_eStemFormat_Stereo;
  info.mFlag151 = true;
  info.mCanBypass = false;
  info.mFlag304 = false;
  EXPECT_EQ(AAX_CIPlugParameters::StaticDescribe(&descriptor, info), AAX_SUCCESS);

  ASSERT_EQ(descriptor.components.size(), 1u);
  const auto& calls = descriptor.components[0]->calls;
  // Stops the test before the fixed indices below could read past the end.
  ASSERT_GE(calls.size(), 27u);
  EXPECT_EQ(calls[0], "AddMIDINode(4,2,GlobalMIDI,65535)");
  EXPECT_EQ(calls[1], "AddMIDINode(5,0,In,3)");
  EXPECT_EQ(calls[2], "AddMIDINode(6,1,Out,5)");
  EXPECT_EQ(calls[3], "AddPrivateData(7,4)"); // no transport
  // Additional input nodes reuse the main input's name and channel mask. Two are requested, so
  // fields 8 and 9 are nodes and placeholders resume at 10.
  EXPECT_EQ(calls[4], "AddMIDINode(8,0,In,3)");
  EXPECT_EQ(calls[5], "AddMIDINode(9,0,In,3)");
  EXPECT_EQ(calls[6], "AddPrivateData(10,4)");
  // Fields 4 to 22 take calls 0 to 18 and the four audio and clock calls take 19 to 22, so the
  // meter field 23 is also call 23.
  EXPECT_EQ(calls[23], "AddMeters(23,2)");
  EXPECT_EQ(calls[24], "AddAuxOutputStem(1,65538,Output 2)"); // no side chain before it
  // Zero latency and a disabled bypass are written out as 0 rather than left out. Identifiers that
  // were not set appear as AAX_kNoneID under 11 to 13, but without an AudioSuite type there is no
  // entry 14. The hybrid stereo output is under 90 and the mono input under 91.
  const Properties props{{151, 1}, {91, 1}, {90, 0x00010002}, {56, 0}, {51, 1}, {52, 1}, {60, 0},
                         {300, 1}, {11, AAX_CPropertyValue(AAX_kNoneID)}, {12, AAX_CPropertyValue(AAX_kNoneID)},
                         {13, AAX_CPropertyValue(AAX_kNoneID)}, {304, 0}};
  EXPECT_EQ(descriptor.components[0]->processProperties->properties, props);
}

TEST_F(StaticDescribe, InconsistentRecordsAreReportedAndDescribedAnyway)
{
  AAX_SIPlugSetupInfo info;
  // One more than the 15 slots; the count below shows that the surplus node is cut off after the
  // assert.
  info.mNumAdditionalInputMIDINodes = 16;
  info.mHybridInputStemFormat = AAX_eStemFormat_Mono; // output stays none
  EXPECT_EQ(AAX_CIPlugParameters::StaticDescribe(&descriptor, info), AAX_SUCCESS);

  ASSERT_EQ(services.asserts.size(), 2u);
  EXPECT_EQ(services.asserts[0].note, "setupInfo.mNumAdditionalInputMIDINodes <= kMaxAdditionalMIDINodes");
  EXPECT_EQ(services.asserts[1].note, "(AAX_eStemFormat_None != setupInfo.mHybridInputStemFormat) == "
                                      "(AAX_eStemFormat_None != setupInfo.mHybridOutputStemFormat)");
  const auto& calls = descriptor.components[0]->calls;
  int midiNodes = 0;
  // rfind with position 0 matches at the start of the text alone, and the comparison adds 1 or 0.
  for (const auto& call : calls)
    midiNodes += call.rfind("AddMIDINode(", 0) == 0;
  EXPECT_EQ(midiNodes, 15);
  // Half a hybrid pair is not passed on: neither of the two hybrid properties may appear.
  for (const auto& [id, value] : descriptor.components[0]->processProperties->properties)
    EXPECT_TRUE(id != 90 && id != 91) << id;
}

TEST_F(StaticDescribe, FailingHostCallThrowsItsCodeAndAddsNoComponent)
{
  // The three calls fail at different stages: while fields are added, while properties are set,
  // and when the process procedure is registered.
  const std::pair<const char*, AAX_Result> cases[] = {
    {"AddAudioIn", -7}, {"AddProperty", -9}, {"AddProcessProc", AAX_ERROR_INVALID_ARGUMENT}};
  for (const auto& [call, code] : cases)
  {
    SCOPED_TRACE(call);
    // Set before the descriptor is built from it, so each case fails in exactly one call.
    failures = {{call, code}};
    RecordingDescriptor d(failures);
    try
    {
      AAX_CIPlugParameters::StaticDescribe(&d, AAX_SIPlugSetupInfo{});
      ADD_FAILURE() << "no exception";
    }
    catch (const AAX::Exception::ResultError& e)
    {
      EXPECT_EQ(e.Result(), code);
    }
    // The exception leaves before the component is handed over, so the host is not left with a
    // partly described one.
    EXPECT_TRUE(d.components.empty());
  }

  try
  {
    // A missing descriptor is also reported by an exception, not by the return value.
    AAX_CIPlugParameters::StaticDescribe(nullptr, AAX_SIPlugSetupInfo{});
    ADD_FAILURE() << "no exception";
  }
  catch (const AAX::Exception::ResultError& e)
  {
    EXPECT_EQ(e.Result(), AAX_ERROR_NULL_OBJECT);
  }
}

} // namespace
