#pragma once
// What a bundle told the host at registration: the effect, its processing components and
// the creation procedures. Plain data, filled by the host's description objects.

#include "platform/aax/AAX_Interfaces.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace varnel::host {

// One declared slot of a component's render context.
struct FieldDeclaration
{
  enum class Kind { AudioIn, AudioOut, BufferLength, Clock, SideChainIn, MIDINode, PrivateData, DataInPort, Meters, AuxOutputStem };
  FieldDeclaration(Kind k, AAX_CFieldIndex f) : kind(k), field(f) {}

  Kind kind;
  AAX_CFieldIndex field;
  int64_t size = 0;      // bytes of a private-data block or data-in packet; meter count
  int32_t midiType = 0;  // for a MIDI node
  uint32_t mask = 0;     // for a MIDI node
  uint32_t stemFormat = 0; // for an auxiliary output stem
  std::string name;      // MIDI node or auxiliary stem
};

struct ComponentInfo
{
  std::vector<FieldDeclaration> fields;
  std::vector<std::pair<int32_t, int32_t>> properties; // in the order added
  AAX_CRenderProc renderProc = nullptr;
  std::vector<AAX_CTypeID> meterIDs;

  // The value of a property, or `fallback` when it was not set.
  int32_t Property(AAX_EProperty id, int32_t fallback = 0) const;
  bool HasProperty(AAX_EProperty id) const;
  bool Declares(FieldDeclaration::Kind kind) const;
  int InputChannels() const { return AAX_STEM_FORMAT_CHANNEL_COUNT(static_cast<AAX_EStemFormat>(Property(AAX_eProperty_InputStemFormat))); }
  int OutputChannels() const { return AAX_STEM_FORMAT_CHANNEL_COUNT(static_cast<AAX_EStemFormat>(Property(AAX_eProperty_OutputStemFormat))); }
};

struct ProcedureInfo
{
  AAX_CProcPtrID id;
  AAX_CCreateObjectProc proc;
};

struct Description
{
  std::string effectID;
  std::vector<std::string> names;
  std::vector<std::string> packageNames;
  std::vector<uint32_t> categories;
  std::string manufacturer;
  uint32_t packageVersion = 0;
  std::vector<ComponentInfo> components;
  std::vector<ProcedureInfo> procedures;
  uint64_t sdkVersion = 0;

  AAX_CCreateObjectProc Procedure(AAX_CProcPtrID id) const;
  // The component whose input and output stems have `channels` channels, or null.
  const ComponentInfo* ComponentFor(int channels) const;
};

} // namespace varnel::host
