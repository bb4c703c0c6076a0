/*
 * Declares the layout and properties of one processing component to the host, then links the
 * host's static render callback back to C++ objects. StaticDescribe registers context fields by
 * their index in the render record, so the field definitions and that record must stay in step.
 * Later, ResetFieldData writes the object's address into the private-data field, and
 * StaticRenderAudio reads it from each context to call the virtual RenderAudio. Host results are
 * assigned to a checked result that throws on failure, which is why the describe code has no error
 * branches after each call.
 */
#include "platform/iplug/aax/AAX_CIPlugParameters.h"

#include <cstring>

#include "platform/aax/AAX_CHostServices.h"
#include "platform/aax/AAX_CheckedResult.h"

namespace iplug {

namespace {

// Size in bytes of the private-data block registered in place of an optional field that is not
// wanted.
constexpr int32_t kPlaceholderSize = 4;
// Room for one 64-bit object address, the value exchanged by ResetFieldData and StaticRenderAudio.
constexpr int32_t kPrivateDataSize = 8;
constexpr uint32_t kDataInPortSize = 8;
constexpr uint32_t kTransportMask = 0xffff;

// Registers the field in either case: as a MIDI node when needed, otherwise as a small
// private-data block, so the slot in the render record is still described to the host. A failing
// call throws from here through StaticDescribe.
void DescribeMIDISlot(AAX_IComponentDescriptor* component, AAX_CFieldIndex field, bool needed, AAX_EMIDINodeType type,
                      const char* name, uint32_t mask)
{
  AAX_CheckedResult err;
  if (needed)
    err = component->AddMIDINode(field, type, name, mask);
  else
    err = component->AddPrivateData(field, kPlaceholderSize);
}

} // namespace

AAX_Result AAX_CIPlugParameters::StaticDescribe(AAX_IEffectDescriptor* effectDescriptor,
                                                const AAX_SIPlugSetupInfo& setupInfo)
{
  AAX_CheckedResult err;
  AAX_IComponentDescriptor* component = effectDescriptor ? effectDescriptor->NewComponentDescriptor() : nullptr;
  // Assigning the error throws, so the calls below are not reached with a null component.
  if (!component)
    err = AAX_ERROR_NULL_OBJECT;

  DescribeMIDISlot(component, AAX_FIELD_INDEX(mGlobalMIDINode), setupInfo.mNeedsGlobalMIDI, AAX_eMIDINodeType_Global,
                   setupInfo.mGlobalMIDINodeName, setupInfo.mGlobalMIDIEventMask);
  DescribeMIDISlot(component, AAX_FIELD_INDEX(mInputMIDINode), setupInfo.mNeedsInputMIDI,
                   AAX_eMIDINodeType_LocalInput, setupInfo.mInputMIDINodeName, setupInfo.mInputMIDIChannelMask);
  DescribeMIDISlot(component, AAX_FIELD_INDEX(mOutputMIDINode), setupInfo.mNeedsOutputMIDI,
                   AAX_eMIDINodeType_LocalOutput, setupInfo.mOutputMIDINodeName, setupInfo.mOutputMIDIChannelMask);
  DescribeMIDISlot(component, AAX_FIELD_INDEX(mTransportNode), setupInfo.mNeedsTransport,
                   AAX_eMIDINodeType_Transport, "Transport", kTransportMask);

  // A request for 20 extra nodes is reported as an assertion failure and then continues with 15,
  // the number of slots the loop below describes.
  int32_t numAdditional = setupInfo.mNumAdditionalInputMIDINodes;
  if (numAdditional > AAX_SIPlugSetupInfo::kMaxAdditionalMIDINodes)
  {
    AAX_CHostServices::HandleAssertFailure(__FILE__, __LINE__,
                                           "setupInfo.mNumAdditionalInputMIDINodes <= kMaxAdditionalMIDINodes", 1);
    numAdditional = AAX_SIPlugSetupInfo::kMaxAdditionalMIDINodes;
  }
  // Runs over the full slot count, not the requested one: with 2 requested, slots 0 and 1 become
  // MIDI nodes and slots 2 to 14 get placeholders. The extra nodes share the name and channel mask
  // of the main input node.
  for (int32_t i = 0; i < AAX_SIPlugSetupInfo::kMaxAdditionalMIDINodes; ++i)
  {
    const AAX_CFieldIndex field = AAX_FIELD_INDEX(mAdditionalInputMIDINodes) + i;
    DescribeMIDISlot(component, field, i < numAdditional, AAX_eMIDINodeType_LocalInput, setupInfo.mInputMIDINodeName,
                     setupInfo.mInputMIDIChannelMask);
  }

  err = component->AddAudioIn(AAX_FIELD_INDEX(mAudioInputs));
  err = component->AddAudioOut(AAX_FIELD_INDEX(mAudioOutputs));
  err = component->AddAudioBufferLength(AAX_FIELD_INDEX(mNumSamples));
  err = component->AddClock(AAX_FIELD_INDEX(mClock));

  // Without meters the field is still registered, as a placeholder.
  if (setupInfo.mNumMeters > 0)
    err = component->AddMeters(AAX_FIELD_INDEX(mMeters), setupInfo.mMeterIDs, static_cast<uint32_t>(setupInfo.mNumMeters));
  else
    err = component->AddPrivateData(AAX_FIELD_INDEX(mMeters), kPlaceholderSize);

  // Unlike the meters, an unwanted side chain gets no placeholder; its field is simply not added.
  if (setupInfo.mWantsSideChain)
    err = component->AddSideChainIn(AAX_FIELD_INDEX(mSideChainInput));

  // Cut without an assertion, unlike the MIDI node count: 40 stems become 32, the length of the
  // name and format arrays.
  int32_t numAux = setupInfo.mNumAuxOutputStems;
  if (numAux > AAX_SIPlugSetupInfo::kMaxAuxOutputStems)
    numAux = AAX_SIPlugSetupInfo::kMaxAuxOutputStems;
  for (int32_t j = 0; j < numAux; ++j)
    err = component->AddAuxOutputStem(AAX_FIELD_INDEX(mAudioOutputs), setupInfo.mAuxOutputStemFormats[j],
                                      setupInfo.mAuxOutputStemNames[j]);

  err = component->AddPrivateData(AAX_FIELD_INDEX(mPrivateData), kPrivateDataSize);
  err = component->AddDataInPort(AAX_FIELD_INDEX(mDataInPort), kDataInPortSize);

  AAX_IPropertyMap* properties = component->NewPropertyMap();
  if (!properties)
    err = AAX_ERROR_NULL_OBJECT;

  // Added only when the flag is true, so a record with default values leaves this property out.
  if (setupInfo.mFlag151)
    err = properties->AddProperty(AAX_eProperty_Flag151, 1);
  const bool hasHybridIn = setupInfo.mHybridInputStemFormat != AAX_eStemFormat_None;
  const bool hasHybridOut = setupInfo.mHybridOutputStemFormat != AAX_eStemFormat_None;
  // The hybrid formats go in as a pair. When just one is set, neither property is added and the
  // mismatch is reported, but the description carries on.
  if (hasHybridIn && hasHybridOut)
  {
    err = properties->AddProperty(AAX_eProperty_HybridInputStemFormat,
                                  static_cast<AAX_CPropertyValue>(setupInfo.mHybridInputStemFormat));
    err = properties->AddProperty(AAX_eProperty_HybridOutputStemFormat,
                                  static_cast<AAX_CPropertyValue>(setupInfo.mHybridOutputStemFormat));
  }
  else if (hasHybridIn != hasHybridOut)
  {
    AAX_CHostServices::HandleAssertFailure(__FILE__, __LINE__,
                                           "(AAX_eStemFormat_None != setupInfo.mHybridInputStemFormat) == "
                                           "(AAX_eStemFormat_None != setupInfo.mHybridOutputStemFormat)",
                                           1);
  }
  if (setupInfo.mWantsSideChain)
    err = properties->AddProperty(AAX_eProperty_SupportsSideChainInput, 1);
  err = properties->AddProperty(AAX_eProperty_LatencyContribution, setupInfo.mLatency);
  err = properties->AddProperty(AAX_eProperty_InputStemFormat, static_cast<AAX_CPropertyValue>(setupInfo.mInputStemFormat));
  err = properties->AddProperty(AAX_eProperty_OutputStemFormat,
                                static_cast<AAX_CPropertyValue>(setupInfo.mOutputStemFormat));
  err = properties->AddProperty(AAX_eProperty_CanBypass, setupInfo.mCanBypass ? 1 : 0);
  err = properties->AddProperty(AAX_eProperty_UsesClientGUI, 1);
  if (setupInfo.mNeedsTransport)
    err = properties->AddProperty(AAX_eProperty_UsesTransport, 1);
  err = properties->AddProperty(AAX_eProperty_ManufacturerID, static_cast<AAX_CPropertyValue>(setupInfo.mManufacturerID));
  err = properties->AddProperty(AAX_eProperty_ProductID, static_cast<AAX_CPropertyValue>(setupInfo.mProductID));
  err = properties->AddProperty(AAX_eProperty_PlugInID_Native, static_cast<AAX_CPropertyValue>(setupInfo.mNativeTypeID));
  // An AudioSuite identifier is registered only when the record supplies one; the native
  // identifier above is added in every case.
  if (setupInfo.mAudioSuiteTypeID != AAX_kNoneID)
    err = properties->AddProperty(AAX_eProperty_PlugInID_AudioSuite,
                                  static_cast<AAX_CPropertyValue>(setupInfo.mAudioSuiteTypeID));
  // Works the other way round from the first flag: the property is written, as 0, only when the
  // field is false.
  if (!setupInfo.mFlag304)
    err = properties->AddProperty(AAX_eProperty_Flag304, 0);

  // The process procedure takes the finished property map, and the component joins the effect only
  // once its fields and procedure are in place.
  err = component->AddProcessProc(&AAX_CIPlugParameters::StaticRenderAudio, properties);
  err = effectDescriptor->AddComponent(component);
  return AAX_SUCCESS;
}

// Static because the host calls it with no object. The range is half open, and contexts with no
// private data or a null address in it are skipped, so they are not rendered.
void AAX_CIPlugParameters::StaticRenderAudio(AAX_SIPlugRenderInfo* const instancesBegin[], const void* instancesEnd)
{
  if (!instancesBegin)
    return;
  for (AAX_SIPlugRenderInfo* const* it = instancesBegin; static_cast<const void*>(it) < instancesEnd; ++it)
  {
    AAX_SIPlugRenderInfo* info = *it;
    if (!info || !info->mPrivateData)
      continue;
    AAX_CIPlugParameters* instance = nullptr;
    // Copies the stored bytes into a pointer variable instead of casting the block, which avoids
    // any assumption about its type or alignment.
    std::memcpy(&instance, info->mPrivateData, sizeof(instance));
    if (instance)
      instance->RenderAudio(info);
  }
}

// Runs the base version first and then overwrites the private-data field, since the base call
// would otherwise wipe the address. A block smaller than a pointer gets no address.
AAX_Result AAX_CIPlugParameters::ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const
{
  const AAX_Result result = AAX_CEffectParameters::ResetFieldData(field, data, size);
  if (field == AAX_FIELD_INDEX(mPrivateData) && data && size >= sizeof(AAX_CIPlugParameters*))
  {
    const AAX_CIPlugParameters* self = this;
    std::memcpy(data, &self, sizeof(self));
  }
  return result;
}

} // namespace iplug
