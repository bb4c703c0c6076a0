#pragma once
// The plug-in's side of the host collection that registration fills. It keeps the effect
// descriptors it hands out and releases them with itself; calls answer AAX_ERROR_NULL_OBJECT
// (or null) when there is no host collection behind it.

#include <memory>
#include <vector>

#include "platform/aax/AAX_Interfaces.h"
#include "platform/aax/AAX_VEffectDescriptor.h"

class AAX_VCollection : public AAX_ICollection
{
public:
  explicit AAX_VCollection(AAX_ICollection* host) : mHost(host) {}
  virtual ~AAX_VCollection() = default;
  AAX_VCollection(const AAX_VCollection&) = delete;
  AAX_VCollection& operator=(const AAX_VCollection&) = delete;

  // Null without a host collection or when the host makes none.
  AAX_IEffectDescriptor* NewDescriptor() override;
  // Also AAX_ERROR_NULL_OBJECT for a null descriptor.
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

  AAX_ICollection* GetHost() const { return mHost; }

private:
  AAX_ICollection* mHost;
  std::vector<std::unique_ptr<AAX_VEffectDescriptor>> mDescriptors;
};
