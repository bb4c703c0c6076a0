/*
 * Checks what the plug-in registers about itself, first as data and then as printed by the
 * describe command. The first test reads the Description of the bundle that the fixture has
 * loaded; the second runs the command on the same bundle path and searches its text and JSON. Both
 * expect the same identity, so a changed type code or version has to be updated in both.
 */
#include "host/commands/Commands.h"
#include "tests/host/BundleFixture.h"

namespace varnel::host::test {
namespace {

using DescribeBundle = BundleTest;

TEST_F(DescribeBundle, RegistrationGivesTheEffectItsIdentityComponentsAndProcedures)
{
  const Description& d = bundle->GetDescription();
  EXPECT_EQ(d.effectID, VARNEL_BUNDLE_ID);
  EXPECT_EQ(d.names, std::vector<std::string> { "Varnel" });
  EXPECT_EQ(d.packageNames, std::vector<std::string> { "Varnel" });
  EXPECT_EQ(d.categories, std::vector<uint32_t> { AAX_ePlugInCategory_Dynamics });
  EXPECT_EQ(d.manufacturer, "Korvathene");
  // The major version sits in the upper 16 bits: 0x00020000 is what the text output shows as
  // 2.0.0.
  EXPECT_EQ(d.packageVersion, 0x00020000u);
  EXPECT_EQ(d.sdkVersion, kAAX_SDKVersion);

  struct Expected
  {
    uint32_t stem;
    AAX_CTypeID native;
    AAX_CTypeID audioSuite;
  };
  // The order is that of registration, mono before stereo. Input and output use the same stem
  // format, so one value serves both checks.
  const Expected expected[] = { { AAX_eStemFormat_Mono, AAX_FourCC("IEF1"), AAX_FourCC("IEA1") },
                                { AAX_eStemFormat_Stereo, AAX_FourCC("IEF2"), AAX_FourCC("IEA2") } };
  // Stops the test on a mismatch, because the loop indexes both components.
  ASSERT_EQ(d.components.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
  {
    const ComponentInfo& c = d.components[i];
    SCOPED_TRACE(i);
    // The casts put the property values into the unsigned type of the expected stem formats and
    // four-character codes, so that both sides compare alike.
    EXPECT_EQ(static_cast<uint32_t>(c.Property(AAX_eProperty_InputStemFormat)), expected[i].stem);
    EXPECT_EQ(static_cast<uint32_t>(c.Property(AAX_eProperty_OutputStemFormat)), expected[i].stem);
    EXPECT_EQ(static_cast<uint32_t>(c.Property(AAX_eProperty_PlugInID_Native)), expected[i].native);
    EXPECT_EQ(static_cast<uint32_t>(c.Property(AAX_eProperty_PlugInID_AudioSuite)), expected[i].audioSuite);
    EXPECT_EQ(static_cast<uint32_t>(c.Property(AAX_eProperty_ManufacturerID)), AAX_FourCC("Qzel"));
    EXPECT_EQ(static_cast<uint32_t>(c.Property(AAX_eProperty_ProductID)), AAX_FourCC("VKT1"));
    EXPECT_EQ(c.Property(AAX_eProperty_SupportsSideChainInput), 1);
    EXPECT_EQ(c.Property(AAX_eProperty_CanBypass), 1);
    // The second argument is the value for a property that is absent. With -1 a component that
    // declares no latency fails, while one that declares 0 passes.
    EXPECT_EQ(c.Property(AAX_eProperty_LatencyContribution, -1), 0);
    EXPECT_TRUE(c.Declares(FieldDeclaration::Kind::SideChainIn));
    EXPECT_NE(c.renderProc, nullptr);
  }
  EXPECT_NE(d.Procedure(kAAX_ProcPtrID_Create_EffectParameters), nullptr);
  EXPECT_NE(d.Procedure(kAAX_ProcPtrID_Create_EffectGUI), nullptr);
}

TEST(DescribeCommand, PrintsTheDescriptionAsTextAndAsJson)
{
  const CommandResult text = RunCommand({ "describe", BundlePath() });
  ASSERT_EQ(text.code, 0) << text.err;
  // Most entries end in a newline, so extra text after the value fails, and the padding after each
  // label is part of the match. The order of the lines is not checked.
  for (const char* line : {
           "effect ID:            " VARNEL_BUNDLE_ID "\n",
           "names:                Varnel\n",
           "category:             2 (dynamics)\n",
           "manufacturer:         Korvathene\n",
           "version:              2.0.0 (0x00020000)\n",
           "component 0: mono (0x00000001) -> mono (0x00000001), with side-chain input\n",
           "  type codes:         native 'IEF1', AudioSuite 'IEA1'\n",
           "component 1: stereo (0x00010002) -> stereo (0x00010002), with side-chain input\n",
           "  type codes:         native 'IEF2', AudioSuite 'IEA2'\n",
           "    12 product ID = 'VKT1'\n",
           "creation procedure 0: creates the effect\n",
           "creation procedure 1: creates the editor\n",
       })
    EXPECT_NE(text.out.find(line), std::string::npos) << line;

  const CommandResult json = RunCommand({ "describe", BundlePath(), "--json" });
  ASSERT_EQ(json.code, 0) << json.err;
  // These are matched as raw text, so the space after each colon belongs to the expected format.
  // Which component a type code belongs to is not checked here.
  for (const char* item : { "\"effectID\": \"" VARNEL_BUNDLE_ID "\"", "\"manufacturer\": \"Korvathene\"",
                            "\"version\": \"2.0.0\"", "\"nativeTypeID\": \"IEF1\"", "\"audioSuiteTypeID\": \"IEA2\"",
                            "\"sideChainInput\": true", "\"purpose\": \"creates the editor\"" })
    EXPECT_NE(json.out.find(item), std::string::npos) << item;
  EXPECT_EQ(json.out.front(), '{');
  // The output has to end with the closing brace and one newline, with nothing printed after the
  // object.
  EXPECT_EQ(json.out.substr(json.out.size() - 2), "}\n");
}

} // namespace
} // namespace varnel::host::test
