/*
 * Answers the host's parameter calls by looking the identifier up in a list that a subclass fills
 * with AddParameter during EffectInit, which Initialize runs once the controller is set. Reads go
 * to the parameter found, and texts pass through its taper. Writes come in two halves:
 * SetParameterNormalizedValue only posts a request to the controller, and the stored value changes
 * when the host calls UpdateParameterNormalizedValue. The chunk calls are defaults that know no
 * chunk, so a subclass with state to save overrides them.
 */
#include "platform/aax/AAX_CEffectParameters.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

AAX_Result CopyText(const std::string& text, char* out, int32_t size)
{
  if (!out || size <= 0)
    return AAX_ERROR_NULL_OBJECT;
  // Leaves room for the terminator: with size 4, "Bypass" is cut to "Byp". The size check above
  // keeps the subtraction from wrapping.
  const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return AAX_SUCCESS;
}

// One value read from a parameter into a caller's out-parameter.
template <class T, class Read>
AAX_Result ReadParameter(const AAX_CParameter* p, T* out, Read read)
{
  // An unknown identifier is reported ahead of a null out-parameter, and on either error nothing
  // is written.
  if (!p)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!out)
    return AAX_ERROR_NULL_OBJECT;
  *out = read(*p);
  return AAX_SUCCESS;
}

// Upper bound for the probing in GetNumberOfChunks, so an override that accepts every index cannot
// keep it looping.
constexpr int32_t kMaxChunks = 64;

} // namespace

ACFRESULT AAX_CEffectParameters::InternalQueryInterface(acfIID iid, void** ppOut)
{
  if (!ppOut)
    return ACF_E_POINTER;
  // The cast below picks the interface base explicitly, because a void pointer keeps no type and
  // the caller reads it back as that interface.
  if (iid == IID_IACFUnknown || iid == IID_AAX_IEffectParameters)
  {
    *ppOut = static_cast<AAX_IEffectParameters*>(this);
    InternalAddRef();
    return ACF_OK;
  }
  return CACFUnknown::InternalQueryInterface(iid, ppOut);
}

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* controller)
{
  if (!controller)
    return AAX_ERROR_NULL_OBJECT;
  // Set first because EffectInit may already need the controller. If EffectInit fails, its code is
  // returned and the controller stays set.
  mController.Set(controller);
  return EffectInit();
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
  // Destroys the parameters, so pointers obtained from AddParameter or FindParameter must not be
  // used after this.
  mParameters.clear();
  mController.Set(nullptr);
  return AAX_SUCCESS;
}

AAX_CParameter* AAX_CEffectParameters::AddParameter(std::unique_ptr<AAX_CParameter> parameter)
{
  // Identifiers stay unique: a duplicate is refused with null, and the refused parameter is
  // destroyed along with the argument.
  if (!parameter || FindParameter(parameter->Identifier().c_str()))
    return nullptr;
  mParameters.push_back(std::move(parameter));
  // The list holds owning pointers, so its growth moves those and not the parameters; the returned
  // address stays valid as later ones are added.
  return mParameters.back().get();
}

AAX_CParameter* AAX_CEffectParameters::FindParameter(AAX_CParamID id) const
{
  if (!id)
    return nullptr;
  // A linear search that compares the text of the identifier, not the address of the caller's
  // string.
  for (const auto& p : mParameters)
    if (p->Identifier() == id)
      return p.get();
  return nullptr;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* count) const
{
  if (!count)
    return AAX_ERROR_NULL_OBJECT;
  *count = static_cast<int32_t>(mParameters.size());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index, char* id, int32_t size) const
{
  // Indices follow the order of the AddParameter calls, so changing that order changes what the
  // host finds at each index.
  if (index < 0 || static_cast<size_t>(index) >= mParameters.size())
    return AAX_ERROR_INVALID_PARAMETER_ID;
  return CopyText(mParameters[static_cast<size_t>(index)]->Identifier(), id, size);
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID id, char* name, int32_t size) const
{
  const AAX_CParameter* p = FindParameter(id);
  return p ? CopyText(p->Name(), name, size) : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID id, double* normalized) const
{
  return ReadParameter(FindParameter(id), normalized, [](const AAX_CParameter& p) { return p.GetNormalizedValue(); });
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID id, double* normalized) const
{
  return ReadParameter(FindParameter(id), normalized,
                       [](const AAX_CParameter& p) { return p.GetDefaultNormalizedValue(); });
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const
{
  return ReadParameter(FindParameter(id), steps, [](const AAX_CParameter& p) { return p.Taper().NumberOfSteps(); });
}

AAX_Result AAX_CEffectParameters::GetParameterValueFromString(AAX_CParamID id, double* normalized,
                                                              const char* text) const
{
  const AAX_CParameter* p = FindParameter(id);
  if (!p)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!normalized || !text)
    return AAX_ERROR_NULL_OBJECT;
  // Parsed into a local first, so a text the taper rejects leaves the caller's value as it was.
  double value = 0.0;
  if (!p->Taper().StringToValue(text, value))
    return AAX_ERROR_INVALID_STRING_CONVERSION;
  *normalized = AAX_CParameter::ClampNormalized(value);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue(AAX_CParamID id, double normalized, char* text,
                                                              int32_t size) const
{
  const AAX_CParameter* p = FindParameter(id);
  // A value out of range gets the text of the nearest end: 1.7 is shown as 1.0 would be.
  return p ? CopyText(p->Taper().ValueToString(AAX_CParameter::ClampNormalized(normalized)), text, size)
           : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID id, double normalized)
{
  AAX_CParameter* p = FindParameter(id);
  // Refused here, so an unknown identifier never reaches the controller.
  if (!p)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  // The host owns automation: it answers the request with its own update.
  return mController.PostSetValueRequest(id, AAX_CParameter::ClampNormalized(normalized));
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID id, double normalized)
{
  AAX_CParameter* p = FindParameter(id);
  if (!p)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  // The parameter stores its value atomically, so a read on another thread sees the old or the new
  // value and no mixture.
  p->SetNormalizedValue(normalized);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* count) const
{
  if (!count)
    return AAX_ERROR_NULL_OBJECT;
  // Probes upwards from 0 and stops at the first refusal, so an override of GetChunkIDFromIndex
  // must answer without gaps: accepting 0 and 2 but not 1 counts as one chunk. With the default
  // below, the count is 0.
  int32_t n = 0;
  AAX_CTypeID id = 0;
  while (n < kMaxChunks && GetChunkIDFromIndex(n, &id) == AAX_SUCCESS)
    ++n;
  *count = n;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(int32_t, AAX_CTypeID* chunkID) const
{
  // Cleared although the index is refused, so the caller does not read an unset identifier.
  if (chunkID)
    *chunkID = 0;
  return AAX_ERROR_INVALID_CHUNK_INDEX;
}

AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID, uint32_t* size) const
{
  if (size)
    *size = 0;
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID, AAX_SPlugInChunk*) const { return AAX_ERROR_INVALID_CHUNK_ID; }

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID, const AAX_SPlugInChunk*) { return AAX_ERROR_INVALID_CHUNK_ID; }

// Reports every chunk as equal to the current state, so a subclass that adds chunks has to
// override this as well.
AAX_Result AAX_CEffectParameters::CompareActiveChunk(const AAX_SPlugInChunk*, AAX_CBoolean* isEqual) const
{
  if (!isEqual)
    return AAX_ERROR_NULL_OBJECT;
  *isEqual = 1;
  return AAX_SUCCESS;
}

// The relaxed load orders no other memory: seeing a new count does not by itself make other data
// written by another thread visible.
AAX_Result AAX_CEffectParameters::GetNumberOfChanges(int32_t* changes) const
{
  if (!changes)
    return AAX_ERROR_NULL_OBJECT;
  *changes = mNumPlugInChanges.load(std::memory_order_relaxed);
  return AAX_SUCCESS;
}

// Treats every field alike and accepts a null or empty block. A field that must start with
// anything but zero bytes needs an override.
AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data, uint32_t size) const
{
  if (data && size > 0)
    std::memset(data, 0, size);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetCustomData(AAX_CTypeID, uint32_t, void*, uint32_t* written) const
{
  if (written)
    *written = 0;
  return AAX_ERROR_UNIMPLEMENTED;
}
