/*
 * Passes effect registration straight to the host descriptor. Component descriptors are not
 * wrapped: NewComponentDescriptor returns the host's own pointer, so AddComponent can hand it back
 * without the lookup that AAX_VCollection::AddEffect does for effects.
 */
#include "platform/aax/AAX_VEffectDescriptor.h"

AAX_IComponentDescriptor* AAX_VEffectDescriptor::NewComponentDescriptor()
{
  return mHost ? mHost->NewComponentDescriptor() : nullptr;
}

AAX_Result AAX_VEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component)
{
  return mHost ? mHost->AddComponent(component) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VEffectDescriptor::AddName(const char* name)
{
  return mHost ? mHost->AddName(name) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VEffectDescriptor::AddCategory(uint32_t category)
{
  return mHost ? mHost->AddCategory(category) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VEffectDescriptor::AddProcPtr(AAX_CCreateObjectProc proc, AAX_CProcPtrID id)
{
  return mHost ? mHost->AddProcPtr(proc, id) : AAX_ERROR_NULL_OBJECT;
}
