/*
 * Wraps a host collection so that registration can work with descriptors owned on the plug-in's
 * side. NewDescriptor makes and stores a wrapper, the caller fills it, and AddEffect swaps it for
 * the host's own descriptor before passing it on.
 */
#include "platform/aax/AAX_VCollection.h"

AAX_IEffectDescriptor* AAX_VCollection::NewDescriptor()
{
  if (!mHost)
    return nullptr;
  AAX_IEffectDescriptor* host = mHost->NewDescriptor();
  if (!host)
    return nullptr;
  // The vector holds pointers, so the address returned here stays valid when later calls make it
  // grow.
  mDescriptors.push_back(std::make_unique<AAX_VEffectDescriptor>(host));
  return mDescriptors.back().get();
}

AAX_Result AAX_VCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor)
{
  if (!mHost || !descriptor)
    return AAX_ERROR_NULL_OBJECT;
  // The host knows its own descriptor, not our wrapper around it.
  for (const auto& wrapper : mDescriptors)
  {
    if (wrapper.get() == descriptor)
    {
      descriptor = wrapper->GetHost();
      break;
    }
  }
  // A descriptor not found in the list goes to the host unchanged.
  return descriptor ? mHost->AddEffect(effectID, descriptor) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VCollection::SetManufacturerName(const char* name)
{
  return mHost ? mHost->SetManufacturerName(name) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VCollection::AddPackageName(const char* name)
{
  return mHost ? mHost->AddPackageName(name) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_VCollection::SetPackageVersion(uint32_t version)
{
  return mHost ? mHost->SetPackageVersion(version) : AAX_ERROR_NULL_OBJECT;
}
