#pragma once
// The framework's AAX effect-parameters layer: describes a processing component from a setup
// record, and routes the host's render calls to the instance kept in the component's private data.

#include "platform/aax/AAX_CEffectParameters.h"
#include "platform/aax/AAX_Interfaces.h"
#include "platform/iplug/aax/AAX_SIPlugSetupInfo.h"

namespace iplug {

using AAX_SIPlugRenderInfo = AAX_SRenderContext;

class AAX_CIPlugParameters : public AAX_CEffectParameters
{
public:
  // One component on the effect descriptor; a failing host call throws AAX::Exception::ResultError.
  static AAX_Result StaticDescribe(AAX_IEffectDescriptor* effectDescriptor, const AAX_SIPlugSetupInfo& setupInfo);
  static void StaticRenderAudio(AAX_SIPlugRenderInfo* const instancesBegin[], const void* instancesEnd);

  // The private-data field receives this object's address; other fields are zeroed.
  AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const override;

protected:
  virtual void RenderAudio(AAX_SIPlugRenderInfo* info) = 0;
};

} // namespace iplug
