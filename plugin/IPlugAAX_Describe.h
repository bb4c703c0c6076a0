#pragma once
// The plug-in's answer to AAX registration: one effect with its names, category and identity,
// one processing component per described channel configuration, and the two creation procedures.

#include "platform/aax/AAX_Init.h"
#include "platform/aax/AAX_Interfaces.h"

namespace varnel {

// The code of a stem of nChannels channels; AAX_eStemFormat_None for counts without one.
AAX_EStemFormat StemFormatForChannelCount(int nChannels);

// GetEffectDescriptions with the plug-in name and channel-I/O text given.
AAX_Result DescribeEffect(AAX_ICollection* collection, const char* pluginName, const char* channelIOStr);

} // namespace varnel
