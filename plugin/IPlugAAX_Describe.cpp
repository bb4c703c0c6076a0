/*
 * Builds one effect descriptor and hands it to the host's collection. DescribeEffect adds the
 * names and category, parses the channel text, lets DescribeConfig turn each accepted
 * configuration into a setup record for StaticDescribe, and then adds the two creation procedures.
 * Results are OR-ed into one code, and any failure collected there keeps the effect from being
 * added. A component takes its type codes by its place among the accepted configurations, so the
 * order of the channel text decides which codes it gets.
 */
#include "plugin/IPlugAAX_Describe.h"

#include <cstdio>
#include <string>

#include "platform/aax/AAX_CHostServices.h"
#include "platform/iplug/IPlugProcessor.h"
#include "platform/iplug/IPlugStructs.h"
#include "platform/iplug/aax/AAX_CEffectGUI_IPLUG.h"
#include "platform/iplug/aax/AAX_CIPlugParameters.h"
#include "platform/iplug/aax/AAX_SIPlugSetupInfo.h"
#include "platform/iplug/aax/IPlugAAX.h"
#include "config/VarnelConfig.h"

namespace varnel {

namespace {

constexpr uint32_t kCategory = AAX_ePlugInCategory_Dynamics;
constexpr const char* kManufacturerDisplayName = "Korvathene";
constexpr const char* kMIDINodeName = "Varnel Midi";
constexpr uint32_t kMIDIChannelMask = 1;

// The k-th described configuration takes entry k of both tables.
constexpr AAX_CTypeID kNativeTypeIDs[] = {AAX_FourCC("IEF1"), AAX_FourCC("IEF2")};
constexpr AAX_CTypeID kAudioSuiteTypeIDs[] = {AAX_FourCC("IEA1"), AAX_FourCC("IEA2")};
constexpr int kNumTypeIDs = static_cast<int>(sizeof(kNativeTypeIDs) / sizeof(kNativeTypeIDs[0]));

// Indexed by channel count minus one; counts 11 to 15 have no code.
constexpr AAX_EStemFormat kStemFormats[16] = {
  0x00000001u, 0x00010002u, 0x00020003u, 0x000E0004u, 0x00050005u, 0x00060006u, 0x000B0007u, 0x000C0008u,
  0x00120009u, 0x000D000Au, AAX_eStemFormat_None, AAX_eStemFormat_None, AAX_eStemFormat_None,
  AAX_eStemFormat_None, AAX_eStemFormat_None, 0x00130010u};

constexpr int kMaxAuxStemNameLength = 32;

// The condition text is fixed, so callers pass their own __LINE__ to tell the failing step apart.
void ReportFailure(int line)
{
  AAX_CHostServices::HandleAssertFailure(__FILE__, line, "err == AAX_SUCCESS", 1);
}

// Owns the parsed configurations, also when an exception passes.
struct ParsedConfigs
{
  // The list deletes nothing by itself, hence the destructor below.
  WDL_PtrList<iplug::IOConfig> list;
  ~ParsedConfigs() { list.Empty(true); }
};

// Describes one configuration as the k-th component.
AAX_Result DescribeConfig(AAX_IEffectDescriptor* descriptor, const iplug::IOConfig& config, int k, bool sideChain)
{
  iplug::AAX_SIPlugSetupInfo setupInfo;
  setupInfo.mInputStemFormat = StemFormatForChannelCount(config.NChansOnBusSAFE(iplug::kInput, 0));
  setupInfo.mOutputStemFormat = StemFormatForChannelCount(config.NChansOnBusSAFE(iplug::kOutput, 0));

  // The setup record refers to these buffers, so they stay in scope until StaticDescribe has
  // returned.
  char auxNames[iplug::AAX_SIPlugSetupInfo::kMaxAuxOutputStems][kMaxAuxStemNameLength + 1];
  setupInfo.mNumAuxOutputStems = config.NBuses(iplug::kOutput) - 1;
  for (int j = 0; j < setupInfo.mNumAuxOutputStems && j < iplug::AAX_SIPlugSetupInfo::kMaxAuxOutputStems; ++j)
  {
    // Bus 0 is the main output, so auxiliary stem 0 is bus 1 and is named "Output 2".
    std::snprintf(auxNames[j], sizeof(auxNames[j]), "Output %i", j + 2);
    setupInfo.mAuxOutputStemNames[j] = auxNames[j];
    setupInfo.mAuxOutputStemFormats[j] = StemFormatForChannelCount(config.NChansOnBusSAFE(iplug::kOutput, j + 1));
  }

  setupInfo.mManufacturerID = static_cast<AAX_CTypeID>(kMfrID);
  setupInfo.mProductID = static_cast<AAX_CTypeID>(kUniqueID);
  setupInfo.mNativeTypeID = kNativeTypeIDs[k];
  setupInfo.mAudioSuiteTypeID = kAudioSuiteTypeIDs[k];
  setupInfo.mCanBypass = true;
  setupInfo.mNeedsInputMIDI = kDoesMidiIn;
  setupInfo.mInputMIDINodeName = kMIDINodeName;
  setupInfo.mInputMIDIChannelMask = kMIDIChannelMask;
  setupInfo.mNeedsOutputMIDI = kDoesMidiOut;
  setupInfo.mOutputMIDINodeName = kMIDINodeName;
  setupInfo.mOutputMIDIChannelMask = kMIDIChannelMask;
  setupInfo.mNeedsTransport = true;
  setupInfo.mLatency = kLatency;
  if (sideChain)
    setupInfo.mWantsSideChain = true;
  return iplug::AAX_CIPlugParameters::StaticDescribe(descriptor, setupInfo);
}

} // namespace

AAX_EStemFormat StemFormatForChannelCount(int nChannels)
{
  return nChannels >= 1 && nChannels <= 16 ? kStemFormats[nChannels - 1] : AAX_eStemFormat_None;
}

AAX_Result DescribeEffect(AAX_ICollection* collection, const char* pluginName, const char* channelIOStr)
{
  // A null collection and a descriptor that could not be made end in the same error, before
  // anything is registered.
  AAX_IEffectDescriptor* descriptor = collection ? collection->NewDescriptor() : nullptr;
  if (!descriptor)
    return AAX_ERROR_NULL_OBJECT;

  // Once a step fails, err stays nonzero. Several failures mix their bits, so only the comparison
  // with AAX_SUCCESS is meaningful from here on.
  AAX_Result err = AAX_SUCCESS;

  // One effect name and one package name per line; an empty line ends the list.
  const std::string name = pluginName ? pluginName : "";
  // "Comp\nCmp" gives "Comp" from start 0 and "Cmp" from start 5, where no further newline ends
  // the loop. After a trailing newline, start equals the length and substr yields the empty line
  // that stops it.
  for (size_t start = 0;;)
  {
    const size_t newline = name.find('\n', start);
    const std::string line = name.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
    if (line.empty())
      break;
    err |= descriptor->AddName(line.c_str());
    collection->AddPackageName(line.c_str());
    if (newline == std::string::npos)
      break;
    start = newline + 1;
  }

  err |= descriptor->AddCategory(kCategory);

  ParsedConfigs configs;
  int totalNInChans = 0, totalNOutChans = 0, totalNInBuses = 0, totalNOutBuses = 0;
  const int nConfigs = iplug::IPlugProcessor::ParseChannelIOStr(channelIOStr ? channelIOStr : "", configs.list,
                                                                totalNInChans, totalNOutChans, totalNInBuses,
                                                                totalNOutBuses);

  // With a side chain only the single-bus configurations become components, each with a side-chain input.
  const bool sideChain = totalNInBuses > 1;
  // k counts described components and i parsed configurations. A skipped configuration uses up no
  // type code: if the second of three is skipped, the third becomes component 1 and takes IEF2 and
  // IEA2.
  int k = 0;
  for (int i = 0; i < nConfigs; ++i)
  {
    const iplug::IOConfig* config = configs.list.Get(i);
    if (sideChain && config->NBuses(iplug::kInput) != 1)
      continue;
    if (k >= kNumTypeIDs)
    {
      // No type code for it: registering without it would lose sessions that use it.
      err |= AAX_ERROR_INVALID_ARGUMENT;
      ReportFailure(__LINE__);
      break;
    }
    err |= DescribeConfig(descriptor, *config, k, sideChain);
    if (err != AAX_SUCCESS)
      ReportFailure(__LINE__);
    ++k;
  }

  err |= descriptor->AddProcPtr(&iplug::IPlugAAX::Create, kAAX_ProcPtrID_Create_EffectParameters);
  err |= descriptor->AddProcPtr(&iplug::AAX_CEffectGUI_IPLUG::Create, kAAX_ProcPtrID_Create_EffectGUI);

  // Only a fully described effect is added; the manufacturer name and package version below are
  // set either way.
  if (err == AAX_SUCCESS)
    err = collection->AddEffect(kBundleID, descriptor);
  if (err != AAX_SUCCESS)
    ReportFailure(__LINE__);

  collection->SetManufacturerName(kManufacturerDisplayName);
  collection->SetPackageVersion(static_cast<uint32_t>(kVendorVersion));
  return err;
}

} // namespace varnel

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
  return varnel::DescribeEffect(collection, varnel::kPluginName, varnel::kChannelIOStr);
}
