/*
 * Answers lookups in the registration data by scanning the lists in the order they were filled; a
 * miss gives the fallback, false or null.
 */
#include "host/instance/Description.h"

namespace varnel::host {

int32_t ComponentInfo::Property(AAX_EProperty id, int32_t fallback) const
{
  // If an id was added twice, the first value wins.
  for (const auto& [key, value] : properties)
    if (key == id)
      return value;
  return fallback;
}

bool ComponentInfo::HasProperty(AAX_EProperty id) const
{
  for (const auto& entry : properties)
    if (entry.first == id)
      return true;
  return false;
}

bool ComponentInfo::Declares(FieldDeclaration::Kind kind) const
{
  for (const auto& f : fields)
    if (f.kind == kind)
      return true;
  return false;
}

AAX_CCreateObjectProc Description::Procedure(AAX_CProcPtrID id) const
{
  for (const auto& p : procedures)
    if (p.id == id)
      return p.proc;
  return nullptr;
}

const ComponentInfo* Description::ComponentFor(int channels) const
{
  // Input and output must both match, and a component without a render procedure is passed over.
  // The pointer refers into `components`, so it is valid only while that vector stays unchanged.
  for (const auto& c : components)
    if (c.InputChannels() == channels && c.OutputChannels() == channels && c.renderProc)
      return &c;
  return nullptr;
}

} // namespace varnel::host
