/*
 * Carries the choices for one processing component from the plug-in to StaticDescribe as plain
 * data. A caller starts from the defaults, a mono-in, mono-out component without MIDI, meters or
 * side chain, and overrides what differs. The name and meter pointers are stored as given, so what
 * they point to must stay valid while the record is used.
 */
#pragma once
// Everything StaticDescribe needs to describe one processing component, with its start values.

#include <cstdint>

#include "platform/aax/AAX_Interfaces.h"

namespace iplug {

struct AAX_SIPlugSetupInfo
{
  // Number of extra MIDI input slots described, used or not; larger requests are cut to it.
  static constexpr int kMaxAdditionalMIDINodes = 15;
  // Length of both stem arrays below, and the cap on the stem count.
  static constexpr int kMaxAuxOutputStems = 32;

  bool mNeedsGlobalMIDI = false;
  const char* mGlobalMIDINodeName = "GlobalMIDI";
  uint32_t mGlobalMIDIEventMask = 0xffff;
  bool mNeedsInputMIDI = false;
  const char* mInputMIDINodeName = "InputMIDI";
  uint32_t mInputMIDIChannelMask = 0xffff;
  // Counts nodes beyond the main input node, and is independent of mNeedsInputMIDI.
  int32_t mNumAdditionalInputMIDINodes = 0;
  bool mNeedsOutputMIDI = false;
  const char* mOutputMIDINodeName = "OutputMIDI";
  uint32_t mOutputMIDIChannelMask = 0xffff;
  bool mNeedsTransport = false;
  const char* mTransportNodeName = "Transport";
  int32_t mNumMeters = 0;
  // Must point to at least mNumMeters identifiers; with a count of 0 it is not read.
  const AAX_CTypeID* mMeterIDs = nullptr;
  int32_t mNumAuxOutputStems = 0;
  // Entries below mNumAuxOutputStems are passed to the host, so each of those needs a name; the
  // rest stay null.
  const char* mAuxOutputStemNames[kMaxAuxOutputStems] = {};
  AAX_EStemFormat mAuxOutputStemFormats[kMaxAuxOutputStems] = {
    AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
    AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
    AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
    AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
    AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
    AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
    AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono,
    AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, AAX_eStemFormat_Mono};
  // Set both hybrid formats or neither; one alone is reported and dropped.
  AAX_EStemFormat mHybridInputStemFormat = AAX_eStemFormat_None;
  AAX_EStemFormat mHybridOutputStemFormat = AAX_eStemFormat_None;
  AAX_EStemFormat mInputStemFormat = AAX_eStemFormat_Mono;
  AAX_EStemFormat mOutputStemFormat = AAX_eStemFormat_Mono;
  bool mFlag151 = false;
  bool mCanBypass = true;
  bool mWantsSideChain = false;
  AAX_CTypeID mManufacturerID = AAX_kNoneID;
  AAX_CTypeID mProductID = AAX_kNoneID;
  AAX_CTypeID mNativeTypeID = AAX_kNoneID;
  // Left at this value, no AudioSuite identifier is registered.
  AAX_CTypeID mAudioSuiteTypeID = AAX_kNoneID;
  bool mFlag304 = true;
  int32_t mLatency = 0;
};

} // namespace iplug
