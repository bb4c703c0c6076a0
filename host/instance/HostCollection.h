/*
 * Declares the recorders as a chain of owners: the collection holds the effect descriptors, each
 * of these its component descriptors, and each of those its property maps. Pointers handed to the
 * plug-in therefore stay valid as long as the collection does, and the plug-in frees none of them.
 * What is recorded moves upwards by copying when the plug-in adds an object to its owner.
 */
#pragma once
// The host's side of registration: a collection, effect descriptors, component descriptors
// and property maps that record what the plug-in describes into a Description.

#include "host/instance/Description.h"

#include <deque>
#include <memory>

namespace varnel::host {

class HostPropertyMap final : public AAX_IPropertyMap
{
public:
  AAX_Result AddProperty(AAX_EProperty id, AAX_CPropertyValue value) override;
  // Public so that HostComponentDescriptor::AddProcessProc can copy the list; pairs of id and
  // value in the order added.
  std::vector<std::pair<int32_t, int32_t>> entries;
};

class HostComponentDescriptor final : public AAX_IComponentDescriptor
{
public:
  AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
  AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
  AAX_Result AddClock(AAX_CFieldIndex field) override;
  AAX_Result AddSideChainIn(AAX_CFieldIndex field) override;
  AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name, uint32_t mask) override;
  AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t size) override;
  AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize) override;
  AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount) override;
  AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, AAX_EStemFormat format, const char* name) override;
  AAX_IPropertyMap* NewPropertyMap() override;
  AAX_Result AddProcessProc(AAX_CRenderProc proc, AAX_IPropertyMap* properties) override;

  // Grows with each declaration, but counts as registered only once
  // HostEffectDescriptor::AddComponent has copied it.
  ComponentInfo info;

private:
  AAX_Result Declare(FieldDeclaration declaration);
  // A deque, because emplace_back leaves its existing elements where they are. A growing vector
  // could move them and leave the plug-in with dangling pointers.
  std::deque<HostPropertyMap> mMaps;
};

class HostEffectDescriptor final : public AAX_IEffectDescriptor
{
public:
  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(uint32_t category) override;
  AAX_Result AddProcPtr(AAX_CCreateObjectProc proc, AAX_CProcPtrID id) override;

  std::vector<std::string> names;
  std::vector<uint32_t> categories;
  // Copies taken by AddComponent, independent of the descriptors in mComponents.
  std::vector<ComponentInfo> components;
  std::vector<ProcedureInfo> procedures;

private:
  std::deque<HostComponentDescriptor> mComponents;
};

class HostCollection final : public AAX_ICollection
{
public:
  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

  // The description of the effect added (one per bundle here); false when none was added.
  bool HasEffect() const { return mHasEffect; }
  // Until AddEffect succeeds this holds only what the collection's own setters wrote, so ask
  // HasEffect first. The reference is valid while the collection lives.
  const Description& GetDescription() const { return mDescription; }
  void SetSDKVersion(uint64_t version) { mDescription.sdkVersion = version; }

private:
  // Keeps every descriptor handed out, added or not; AddEffect accepts only pointers found here.
  std::deque<HostEffectDescriptor> mDescriptors;
  Description mDescription;
  bool mHasEffect = false;
};

} // namespace varnel::host
