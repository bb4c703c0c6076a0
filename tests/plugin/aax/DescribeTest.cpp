/*
 * Runs the plug-in's description code against a recording host and checks what it registers, in
 * which order, and how it reacts when a step fails. The fixture wraps the recorder in a collection
 * and calls either the full entry point or the describing function with a chosen name and channel
 * layout. The recorder can be told to make a named call fail, and asserts raised on the way go to
 * a separate services object.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/aax/AAX_CHostServices.h"
#include "platform/aax/AAX_Exception.h"
#include "platform/aax/AAX_VCollection.h"
#include "platform/iplug/aax/AAX_CEffectGUI_IPLUG.h"
#include "platform/iplug/aax/AAX_CIPlugParameters.h"
#include "platform/iplug/aax/IPlugAAX.h"
#include "plugin/IPlugAAX_Describe.h"
#include "config/VarnelConfig.h"
#include "tests/support/FakeHostUnknown.h"
#include "tests/support/RecordingHost.h"

namespace {

using testhost::RecordingCollection;
using testhost::RecordingComponent;
using testhost::RecordingHostServices;
using Properties = std::vector<std::pair<int, AAX_CPropertyValue>>;

constexpr AAX_CPropertyValue Code(const char (&code)[5]) { return static_cast<AAX_CPropertyValue>(AAX_FourCC(code)); }

class Describe : public ::testing::Test
{
protected:
  // The services pointer is global, so TearDown must clear it before this fixture, which owns the
  // object, is destroyed.
  void SetUp() override { AAX_CHostServices::Set(&services); }
  void TearDown() override { AAX_CHostServices::Set(nullptr); }

  AAX_Result Run()
  {
    AAX_VCollection collection(&host);
    return GetEffectDescriptions(&collection);
  }
  AAX_Result Run(const char* name, const char* channelIO)
  {
    AAX_VCollection collection(&host);
    return varnel::DescribeEffect(&collection, name, channelIO);
  }
  const testhost::RecordingDescriptor& Descriptor() const { return *host.descriptors.at(0); }

  RecordingCollection host;
  RecordingHostServices services;
};

// The order is part of the expectation, since the whole list is compared at once. The loop adds
// fields 8 to 22, and the list has no entry for field 25.
std::vector<std::string> ExpectedComponentCalls()
{
  std::vector<std::string> calls{"AddPrivateData(4,4)", "AddPrivateData(5,4)", "AddPrivateData(6,4)",
                                 "AddMIDINode(7,3,Transport,65535)"};
  for (int field = 8; field < 23; ++field)
    calls.push_back("AddPrivateData(" + std::to_string(field) + ",4)");
  for (const char* s : {"AddAudioIn(0)", "AddAudioOut(1)", "AddAudioBufferLength(2)", "AddClock(3)",
                        "AddPrivateData(23,4)", "AddSideChainIn(24)", "AddPrivateData(26,8)", "AddDataInPort(27,8)",
                        "NewPropertyMap()", "AddProcessProc()"})
    calls.push_back(s);
  return calls;
}

Properties ExpectedProperties(AAX_EStemFormat stem, AAX_CPropertyValue native, AAX_CPropertyValue audioSuite)
{
  return {{116, 1}, {56, 0}, {51, AAX_CPropertyValue(stem)}, {52, AAX_CPropertyValue(stem)}, {60, 1}, {300, 1},
          {306, 1}, {11, Code("Qzel")}, {12, Code("VKT1")}, {13, native}, {14, audioSuite}};
}

TEST_F(Describe, TwoSideChainComponentsMonoThenStereo)
{
  EXPECT_EQ(Run(), AAX_SUCCESS);
  ASSERT_EQ(host.descriptors.size(), 1u);
  const auto& d = Descriptor();
  EXPECT_EQ(d.names, std::vector<std::string>{"Varnel"});
  EXPECT_EQ(host.packageNames, std::vector<std::string>{"Varnel"});
  EXPECT_EQ(d.categories, std::vector<uint32_t>{2});

  ASSERT_EQ(d.components.size(), 2u);
  const std::pair<AAX_EStemFormat, std::pair<AAX_CPropertyValue, AAX_CPropertyValue>> expected[] = {
    {0x00000001u, {Code("IEF1"), Code("IEA1")}}, {0x00010002u, {Code("IEF2"), Code("IEA2")}}};
  for (size_t k = 0; k < 2; ++k)
  {
    SCOPED_TRACE(k);
    const RecordingComponent& c = *d.components[k];
    EXPECT_EQ(c.calls, ExpectedComponentCalls());
    EXPECT_EQ(c.processProperties->properties,
              ExpectedProperties(expected[k].first, expected[k].second.first, expected[k].second.second));
    EXPECT_EQ(c.renderProc, &iplug::AAX_CIPlugParameters::StaticRenderAudio);
  }

  const std::vector<std::pair<AAX_CProcPtrID, AAX_CCreateObjectProc>> procs{
    {0, &iplug::IPlugAAX::Create}, {1, &iplug::AAX_CEffectGUI_IPLUG::Create}};
  EXPECT_EQ(d.procs, procs);
  ASSERT_EQ(host.effects.size(), 1u);
  EXPECT_EQ(host.effects[0].first, VARNEL_BUNDLE_ID);
  EXPECT_EQ(host.effects[0].second, &d);
  EXPECT_EQ(host.manufacturerNames, std::vector<std::string>{"Korvathene"});
  EXPECT_EQ(host.versions, std::vector<uint32_t>{0x00020000});
  EXPECT_TRUE(services.asserts.empty());
}

TEST_F(Describe, RegisteredProceduresMakeAnEffectAndAnEditorObject)
{
  ASSERT_EQ(Run(), AAX_SUCCESS);
  for (const auto& [id, proc] : Descriptor().procs)
  {
    IACFUnknown* object = proc();
    ASSERT_NE(object, nullptr);
    void* iface = nullptr;
    EXPECT_EQ(object->QueryInterface(id == 0 ? IID_AAX_IEffectParameters : IID_AAX_IEffectGUI, &iface), ACF_OK);
    // The object starts with one reference and the query adds a second, so giving back the
    // interface leaves 1 and the final release reaches 0.
    EXPECT_EQ(static_cast<IACFUnknown*>(iface)->Release(), 1u);
    EXPECT_EQ(object->Release(), 0u);
  }
}

TEST_F(Describe, NameSplitsIntoLinesUntilAnEmptyOne)
{
  // Whatever follows an empty line is dropped: A, a blank line and B yield just A, and a leading
  // newline yields no name at all. A trailing newline adds nothing.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
    {"Varnel", {"Varnel"}}, {"Varnel\nVKT", {"Varnel", "VKT"}}, {"A\n\nB", {"A"}},
    {"\nVarnel", {}},       {"Varnel\n", {"Varnel"}},          {"", {}}};
  for (const auto& [name, lines] : cases)
  {
    SCOPED_TRACE(name);
    host = RecordingCollection{};
    EXPECT_EQ(Run(name, varnel::kChannelIOStr), AAX_SUCCESS);
    EXPECT_EQ(Descriptor().names, lines);
    EXPECT_EQ(host.packageNames, lines);
  }
}

// For counts that have a format, the low 16 bits of the code equal the channel count, as in
// 0x000D000A for ten; the other counts share one code whose low half is zero.
TEST(StemFormat, TableByChannelCount)
{
  const std::pair<int, AAX_EStemFormat> cases[] = {
    {-1, 0xFF9C0000u}, {0, 0xFF9C0000u},  {1, 0x00000001u},  {2, 0x00010002u},  {3, 0x00020003u},
    {4, 0x000E0004u},  {5, 0x00050005u},  {6, 0x00060006u},  {7, 0x000B0007u},  {8, 0x000C0008u},
    {9, 0x00120009u},  {10, 0x000D000Au}, {11, 0xFF9C0000u}, {12, 0xFF9C0000u}, {13, 0xFF9C0000u},
    {14, 0xFF9C0000u}, {15, 0xFF9C0000u}, {16, 0x00130010u}, {17, 0xFF9C0000u}, {1000, 0xFF9C0000u}};
  for (const auto& [channels, code] : cases)
    EXPECT_EQ(varnel::StemFormatForChannelCount(channels), code) << channels;
}

TEST_F(Describe, NullDescriptorEndsAtOnce)
{
  host.nullDescriptor = true;
  EXPECT_EQ(Run(), AAX_ERROR_NULL_OBJECT);
  // The one attempt to get a descriptor is counted, and after it fails no further call is recorded
  // by the host.
  EXPECT_EQ(host.newDescriptorCalls, 1);
  EXPECT_EQ(host.CallCount(), 0u);
  EXPECT_TRUE(services.asserts.empty());

  AAX_VCollection missing(nullptr);
  EXPECT_EQ(GetEffectDescriptions(&missing), AAX_ERROR_NULL_OBJECT);
}

// A failure in these steps does not stop the run: both components, both procedures, the
// manufacturer and the version are still delivered. What the error holds back is the effect
// itself, which is not added.
TEST_F(Describe, FailingStepsAreCombinedAndReportedButTheRestGoesOn)
{
  struct Case
  {
    const char* call;
    AAX_Result code;
    size_t asserts;
  };
  const Case cases[] = {{"AddName", -0x100, 3}, {"AddCategory", -0x200, 3}, {"AddProcPtr", -0x400, 1}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.call);
    host = RecordingCollection{};
    host.failures = {{c.call, c.code}};
    // The services object outlives the recorder replaced above, so asserts of the previous case
    // have to be cleared by hand.
    services.asserts.clear();
    EXPECT_EQ(Run(), c.code);
    EXPECT_EQ(Descriptor().components.size(), 2u);
    EXPECT_EQ(Descriptor().procs.size(), 2u);
    EXPECT_TRUE(host.effects.empty());
    EXPECT_EQ(host.manufacturerNames.size(), 1u);
    EXPECT_EQ(host.versions.size(), 1u);
    ASSERT_EQ(services.asserts.size(), c.asserts);
    for (const auto& a : services.asserts)
    {
      EXPECT_EQ(a.note, "err == AAX_SUCCESS");
      EXPECT_EQ(a.flags, 1);
      EXPECT_NE(a.file.find("IPlugAAX_Describe.cpp"), std::string::npos) << a.file;
    }
  }

  host = RecordingCollection{};
  host.failures = {{"AddName", -0x100}, {"AddCategory", -0x200}};
  EXPECT_EQ(Run(), -0x100 | -0x200);
}

TEST_F(Describe, FailingAddEffectIsTheResult)
{
  host.failures = {{"AddEffect", -20010}};
  EXPECT_EQ(Run(), -20010);
  // The recorder notes the attempt even though it answers with a failure, and the manufacturer
  // name is still set.
  EXPECT_EQ(host.effects.size(), 1u);
  EXPECT_EQ(services.asserts.size(), 1u);
  EXPECT_EQ(host.manufacturerNames.size(), 1u);
}

// A failure while a component is being described is thrown instead of being combined with other
// codes, so the steps after it do not take place.
TEST_F(Describe, ComponentFailureOnTheFirstConfigurationEndsRegistration)
{
  host.failures = {{"AddAudioIn#0", -20011}};
  EXPECT_THROW(Run(), AAX::Exception::ResultError);
  // `created` lists components that were begun and `components` those that were added, so the
  // failing one shows up in the first alone.
  EXPECT_TRUE(Descriptor().components.empty());
  EXPECT_EQ(Descriptor().created.size(), 1u); // the second configuration was never started
  EXPECT_TRUE(Descriptor().procs.empty());
  EXPECT_TRUE(host.effects.empty());
  EXPECT_TRUE(host.manufacturerNames.empty());
  EXPECT_TRUE(host.versions.empty());

  // Through the entry point the host gets the code and no definition.
  RecordingCollection again;
  again.failures = host.failures;
  testhost::FakeHostUnknown unknown;
  unknown.collection = &again;
  IACFPluginDefinition* definition = nullptr;
  // The entry point turns the exception into its code, so the host calling it gets a plain result
  // and no throw.
  EXPECT_EQ(ACFRegisterPlugin(&unknown, &definition), -20011);
  EXPECT_EQ(definition, nullptr);
  EXPECT_TRUE(again.effects.empty());
}

TEST_F(Describe, WithoutSideChainEveryConfigurationByPosition)
{
  EXPECT_EQ(Run("Varnel", "2-2 1-1"), AAX_SUCCESS);
  ASSERT_EQ(Descriptor().components.size(), 2u);
  for (size_t k = 0; k < 2; ++k)
  {
    const auto& c = *Descriptor().components[k];
    for (const auto& call : c.calls)
      EXPECT_NE(call, "AddSideChainIn(24)");
    const auto& props = c.processProperties->properties;
    // Without a side chain property 116 is missing and the rest move up one place: index 1 holds
    // the stem format and index 8 the type code stored under 13.
    EXPECT_EQ(props[0], (std::pair<int, AAX_CPropertyValue>{56, 0})); // no 116
    EXPECT_EQ(props[1].second, AAX_CPropertyValue(k == 0 ? 0x00010002 : 0x00000001));
    // Type codes go by position and not by channel count: the stereo layout comes first here, so
    // it gets IEF1.
    EXPECT_EQ(props[8].second, k == 0 ? Code("IEF1") : Code("IEF2"));
  }
}

TEST_F(Describe, ConfigurationBeyondTheTypeCodesFailsRegistration)
{
  // Two layouts use up the two type codes; the third has none, which fails the run after two
  // components were added and keeps the effect from being registered.
  EXPECT_EQ(Run("Varnel", "1-1 2-2 1-2"), AAX_ERROR_INVALID_ARGUMENT);
  EXPECT_EQ(Descriptor().components.size(), 2u);
  EXPECT_TRUE(host.effects.empty());
  EXPECT_FALSE(services.asserts.empty());
}

} // namespace
