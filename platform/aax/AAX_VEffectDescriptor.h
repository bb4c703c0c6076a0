#pragma once
// The plug-in's side of a host effect descriptor: forwards each call, and answers
// AAX_ERROR_NULL_OBJECT (or null) when there is no host descriptor behind it.

#include "platform/aax/AAX_Interfaces.h"

class AAX_VEffectDescriptor : public AAX_IEffectDescriptor
{
public:
  explicit AAX_VEffectDescriptor(AAX_IEffectDescriptor* host) : mHost(host) {}
  virtual ~AAX_VEffectDescriptor() = default;

  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(uint32_t category) override;
  AAX_Result AddProcPtr(AAX_CCreateObjectProc proc, AAX_CProcPtrID id) override;

  AAX_IEffectDescriptor* GetHost() const { return mHost; }

private:
  AAX_IEffectDescriptor* mHost;
};
