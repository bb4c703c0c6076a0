/*
 * Turns a plug-in's registration calls into plain data. The plug-in asks for an effect descriptor,
 * component descriptor or property map, fills it and hands it back; FindOwn then matches the
 * interface pointer to the host's own object, and its contents are copied one level up, until
 * AddEffect writes them into the Description. Because each hand-over copies, an object has to be
 * filled before it is handed over: later additions to it are not carried along. A pointer to an
 * object the host did not create is answered with an error code.
 */
#include "host/instance/HostCollection.h"

#include <algorithm>

namespace varnel::host {
namespace {

// Compares addresses only and never dereferences `pointer`, so a null pointer or one made by
// another descriptor simply yields null. The caller gets the concrete type back without a downcast
// from the interface.
template <typename T, typename Base>
T* FindOwn(std::deque<T>& objects, Base* pointer)
{
  for (auto& object : objects)
    if (static_cast<Base*>(&object) == pointer)
      return &object;
  return nullptr;
}

} // namespace

AAX_Result HostPropertyMap::AddProperty(AAX_EProperty id, AAX_CPropertyValue value)
{
  // A repeated id becomes a further entry, in call order; nothing is overwritten.
  entries.emplace_back(id, value);
  return AAX_SUCCESS;
}

// The field-declaring methods end here. A negative index is refused before it is recorded; the
// upper bound is tested later, when PluginInstance::SetSlot places the field in the render
// context.
AAX_Result HostComponentDescriptor::Declare(FieldDeclaration declaration)
{
  if (declaration.field < 0)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  info.fields.push_back(std::move(declaration));
  return AAX_SUCCESS;
}

using Kind = FieldDeclaration::Kind;

AAX_Result HostComponentDescriptor::AddAudioIn(AAX_CFieldIndex field) { return Declare({ Kind::AudioIn, field }); }
AAX_Result HostComponentDescriptor::AddAudioOut(AAX_CFieldIndex field) { return Declare({ Kind::AudioOut, field }); }
AAX_Result HostComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field) { return Declare({ Kind::BufferLength, field }); }
AAX_Result HostComponentDescriptor::AddClock(AAX_CFieldIndex field) { return Declare({ Kind::Clock, field }); }
AAX_Result HostComponentDescriptor::AddSideChainIn(AAX_CFieldIndex field) { return Declare({ Kind::SideChainIn, field }); }

AAX_Result HostComponentDescriptor::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name, uint32_t mask)
{
  FieldDeclaration d { Kind::MIDINode, field };
  d.midiType = type;
  d.mask = mask;
  // std::string must not be built from null, so a missing name becomes an empty one.
  d.name = name ? name : "";
  return Declare(std::move(d));
}

AAX_Result HostComponentDescriptor::AddPrivateData(AAX_CFieldIndex field, int32_t size)
{
  // The size is signed here, and PluginInstance::PrepareContext later casts it to size_t to
  // allocate the block, where -1 would become a huge number. Zero is accepted.
  if (size < 0)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  FieldDeclaration d { Kind::PrivateData, field };
  d.size = size;
  return Declare(std::move(d));
}

AAX_Result HostComponentDescriptor::AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize)
{
  FieldDeclaration d { Kind::DataInPort, field };
  d.size = packetSize;
  return Declare(std::move(d));
}

AAX_Result HostComponentDescriptor::AddMeters(AAX_CFieldIndex field, const AAX_CTypeID* meterIDs, uint32_t meterCount)
{
  // A null list is acceptable with a count of zero, as the range copied below is then empty.
  if (meterCount > 0 && !meterIDs)
    return AAX_ERROR_NULL_OBJECT;
  FieldDeclaration d { Kind::Meters, field };
  d.size = meterCount;
  info.meterIDs.assign(meterIDs, meterIDs + meterCount);
  return Declare(std::move(d));
}

AAX_Result HostComponentDescriptor::AddAuxOutputStem(AAX_CFieldIndex field, AAX_EStemFormat format, const char* name)
{
  FieldDeclaration d { Kind::AuxOutputStem, field };
  d.stemFormat = format;
  d.name = name ? name : "";
  return Declare(std::move(d));
}

AAX_IPropertyMap* HostComponentDescriptor::NewPropertyMap()
{
  return &mMaps.emplace_back();
}

AAX_Result HostComponentDescriptor::AddProcessProc(AAX_CRenderProc proc, AAX_IPropertyMap* properties)
{
  // The map has to come from this component's own NewPropertyMap; one from another component is
  // not found and nothing is recorded.
  HostPropertyMap* map = FindOwn(mMaps, properties);
  if (!proc || !map)
    return AAX_ERROR_NULL_OBJECT;
  // A component holds one render procedure: a further call replaces both it and the properties.
  info.renderProc = proc;
  info.properties = map->entries;
  return AAX_SUCCESS;
}

AAX_IComponentDescriptor* HostEffectDescriptor::NewComponentDescriptor()
{
  return &mComponents.emplace_back();
}

AAX_Result HostEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component)
{
  HostComponentDescriptor* own = FindOwn(mComponents, component);
  if (!own)
    return AAX_ERROR_NULL_OBJECT;
  // Copies the component as it stands, so its fields and render procedure have to be declared by
  // now. Adding it twice records two copies.
  components.push_back(own->info);
  return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddName(const char* name)
{
  if (!name)
    return AAX_ERROR_NULL_OBJECT;
  names.emplace_back(name);
  return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddCategory(uint32_t category)
{
  categories.push_back(category);
  return AAX_SUCCESS;
}

AAX_Result HostEffectDescriptor::AddProcPtr(AAX_CCreateObjectProc proc, AAX_CProcPtrID id)
{
  if (!proc)
    return AAX_ERROR_NULL_OBJECT;
  procedures.push_back({ id, proc });
  return AAX_SUCCESS;
}

AAX_IEffectDescriptor* HostCollection::NewDescriptor()
{
  return &mDescriptors.emplace_back();
}

AAX_Result HostCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor)
{
  HostEffectDescriptor* own = FindOwn(mDescriptors, descriptor);
  if (!effectID || !own)
    return AAX_ERROR_NULL_OBJECT;
  // A second effect replaces the first one's id, names, categories, components and procedures. The
  // manufacturer, package names and versions stay, because they are set on the collection itself.
  mDescription.effectID = effectID;
  mDescription.names = own->names;
  mDescription.categories = own->categories;
  mDescription.components = own->components;
  mDescription.procedures = own->procedures;
  mHasEffect = true;
  return AAX_SUCCESS;
}

AAX_Result HostCollection::SetManufacturerName(const char* name)
{
  if (!name)
    return AAX_ERROR_NULL_OBJECT;
  mDescription.manufacturer = name;
  return AAX_SUCCESS;
}

AAX_Result HostCollection::AddPackageName(const char* name)
{
  if (!name)
    return AAX_ERROR_NULL_OBJECT;
  mDescription.packageNames.emplace_back(name);
  return AAX_SUCCESS;
}

AAX_Result HostCollection::SetPackageVersion(uint32_t version)
{
  mDescription.packageVersion = version;
  return AAX_SUCCESS;
}

} // namespace varnel::host
