/*
 * Plays the host while a plug-in describes itself: the collection hands out descriptors, these
 * hand out components, and these hand out property maps, with each maker owning what it made.
 * Calls are stored as they arrive, and the returned code is looked up by method name in one
 * Failures map that belongs to the collection and is shared by reference all the way down. A test
 * fills that map, runs the registration and then inspects the stored calls. The collection must
 * therefore outlive the use of its descriptors and stay where it is in memory.
 */
#pragma once
// A host side for tests: a collection, effect descriptors, component descriptors and property
// maps that record every call in order, and answer with injected failure codes.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/aax/AAX_Interfaces.h"

namespace testhost {

// Calls to fail: "AddName" -> code, or "AddAudioIn#0" -> code (only on component 0).
using Failures = std::map<std::string, AAX_Result>;

struct RecordingPropertyMap : AAX_IPropertyMap
{
  explicit RecordingPropertyMap(const Failures& f) : failures(f) {}
  AAX_Result AddProperty(AAX_EProperty id, AAX_CPropertyValue value) override
  {
    // The property is stored even when the call is set to fail, so a test sees the attempt.
    properties.emplace_back(int(id), value);
    auto it = failures.find("AddProperty");
    return it == failures.end() ? AAX_SUCCESS : it->second;
  }
  // A reference, not a copy: failures added after this object was made still take effect.
  const Failures& failures;
  std::vector<std::pair<int, AAX_CPropertyValue>> properties;
};

struct RecordingComponent : AAX_IComponentDescriptor
{
  RecordingComponent(const Failures& f, int i) : failures(f), index(i) {}

  // Records the call as text, such as "AddPrivateData(3,64)", and then picks the result.
  AAX_Result Log(const std::string& name, const std::string& args)
  {
    calls.push_back(name + "(" + args + ")");
    // The entry for this one component wins over the general one: on component 0, "AddAudioIn#0"
    // is tried before "AddAudioIn".
    auto it = failures.find(name + "#" + std::to_string(index));
    if (it == failures.end())
      it = failures.find(name);
    return it == failures.end() ? AAX_SUCCESS : it->second;
  }
  static std::string S(long long v) { return std::to_string(v); }

  AAX_Result AddAudioIn(AAX_CFieldIndex f) override { return Log("AddAudioIn", S(f)); }
  AAX_Result AddAudioOut(AAX_CFieldIndex f) override { return Log("AddAudioOut", S(f)); }
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex f) override { return Log("AddAudioBufferLength", S(f)); }
  AAX_Result AddClock(AAX_CFieldIndex f) override { return Log("AddClock", S(f)); }
  AAX_Result AddSideChainIn(AAX_CFieldIndex f) override { return Log("AddSideChainIn", S(f)); }
  AAX_Result AddMIDINode(AAX_CFieldIndex f, AAX_EMIDINodeType type, const char* name, uint32_t mask) override
  {
    return Log("AddMIDINode", S(f) + "," + S(type) + "," + name + "," + S(mask));
  }
  AAX_Result AddPrivateData(AAX_CFieldIndex f, int32_t size) override { return Log("AddPrivateData", S(f) + "," + S(size)); }
  AAX_Result AddDataInPort(AAX_CFieldIndex f, uint32_t size) override { return Log("AddDataInPort", S(f) + "," + S(size)); }
  // Only the field and the number of meters are logged; the type IDs are left out.
  AAX_Result AddMeters(AAX_CFieldIndex f, const AAX_CTypeID*, uint32_t n) override { return Log("AddMeters", S(f) + "," + S(n)); }
  AAX_Result AddAuxOutputStem(AAX_CFieldIndex f, AAX_EStemFormat format, const char* name) override
  {
    return Log("AddAuxOutputStem", S(f) + "," + S(format) + "," + (name ? name : "(null)"));
  }
  AAX_IPropertyMap* NewPropertyMap() override
  {
    calls.push_back("NewPropertyMap()");
    // There is no result code to return here, so the mere presence of the key makes the call give
    // null, whatever code is stored with it.
    if (failures.count("NewPropertyMap"))
      return nullptr;
    // Held by pointer, so maps already handed out keep their address when the vector grows.
    maps.push_back(std::make_unique<RecordingPropertyMap>(failures));
    return maps.back().get();
  }
  AAX_Result AddProcessProc(AAX_CRenderProc proc, AAX_IPropertyMap* props) override
  {
    renderProc = proc;
    // The cast is valid only for a map that came from a NewPropertyMap of this recorder.
    processProperties = static_cast<RecordingPropertyMap*>(props);
    return Log("AddProcessProc", "");
  }

  const Failures& failures;
  int index;
  std::vector<std::string> calls;
  std::vector<std::unique_ptr<RecordingPropertyMap>> maps;
  AAX_CRenderProc renderProc = nullptr;
  RecordingPropertyMap* processProperties = nullptr;
};

struct RecordingDescriptor : AAX_IEffectDescriptor
{
  explicit RecordingDescriptor(const Failures& f) : failures(f) {}

  // Looks up the code to return for a method; without an entry the result is success.
  AAX_Result Fail(const std::string& name) const
  {
    auto it = failures.find(name);
    return it == failures.end() ? AAX_SUCCESS : it->second;
  }

  AAX_IComponentDescriptor* NewComponentDescriptor() override
  {
    // The index is the number of components made so far, so the first is 0, the number used in
    // keys like "AddAudioIn#0".
    created.push_back(std::make_unique<RecordingComponent>(failures, static_cast<int>(created.size())));
    return created.back().get();
  }
  AAX_Result AddComponent(AAX_IComponentDescriptor* c) override
  {
    // Kept apart from created, so a test can tell a component that was only made from one that was
    // also added.
    components.push_back(static_cast<RecordingComponent*>(c));
    return Fail("AddComponent");
  }
  AAX_Result AddName(const char* name) override
  {
    names.push_back(name);
    return Fail("AddName");
  }
  AAX_Result AddCategory(uint32_t category) override
  {
    categories.push_back(category);
    return Fail("AddCategory");
  }
  AAX_Result AddProcPtr(AAX_CCreateObjectProc proc, AAX_CProcPtrID id) override
  {
    procs.emplace_back(id, proc);
    return Fail("AddProcPtr");
  }

  const Failures& failures;
  std::vector<std::unique_ptr<RecordingComponent>> created;
  std::vector<RecordingComponent*> components;
  std::vector<std::string> names;
  std::vector<uint32_t> categories;
  std::vector<std::pair<AAX_CProcPtrID, AAX_CCreateObjectProc>> procs;
};

struct RecordingCollection : AAX_ICollection
{
  AAX_IEffectDescriptor* NewDescriptor() override
  {
    // Counted before the null check, so refused requests show up too.
    ++newDescriptorCalls;
    if (nullDescriptor)
      return nullptr;
    descriptors.push_back(std::make_unique<RecordingDescriptor>(failures));
    return descriptors.back().get();
  }
  AAX_Result AddEffect(const char* id, AAX_IEffectDescriptor* d) override
  {
    effects.emplace_back(id, static_cast<RecordingDescriptor*>(d));
    auto it = failures.find("AddEffect");
    return it == failures.end() ? AAX_SUCCESS : it->second;
  }
  // This call and the two after it always succeed; the failure map is not consulted for them.
  AAX_Result SetManufacturerName(const char* name) override
  {
    manufacturerNames.push_back(name);
    return AAX_SUCCESS;
  }
  AAX_Result AddPackageName(const char* name) override
  {
    packageNames.push_back(name);
    return AAX_SUCCESS;
  }
  AAX_Result SetPackageVersion(uint32_t v) override
  {
    versions.push_back(v);
    return AAX_SUCCESS;
  }

  // Every call the collection itself received (for "nothing else was called").
  size_t CallCount() const
  {
    // Calls to NewDescriptor are not part of the sum; newDescriptorCalls holds those.
    return effects.size() + manufacturerNames.size() + packageNames.size() + versions.size();
  }

  Failures failures;
  bool nullDescriptor = false;
  int newDescriptorCalls = 0;
  std::vector<std::unique_ptr<RecordingDescriptor>> descriptors;
  // The descriptors here are borrowed; the list above owns them.
  std::vector<std::pair<std::string, RecordingDescriptor*>> effects;
  std::vector<std::string> manufacturerNames;
  std::vector<std::string> packageNames;
  std::vector<uint32_t> versions;
};

// Host services that record assertion reports and traces.
struct RecordingHostServices : AAX_IHostServices
{
  struct Assert
  {
    std::string file;
    int32_t line;
    std::string note;
    int32_t flags;
  };
  AAX_Result HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) override
  {
    // The texts are copied into strings, so the record does not depend on the caller's buffers.
    asserts.push_back({file, line, note, flags});
    return AAX_SUCCESS;
  }
  AAX_Result Trace(int32_t, const char* message) override
  {
    traces.push_back(message);
    return AAX_SUCCESS;
  }
  // This host offers no run loop, so callers get null.
  iplug::IRunLoop* GetRunLoop() override { return nullptr; }

  std::vector<Assert> asserts;
  std::vector<std::string> traces;
};

} // namespace testhost
