#pragma once
// Base of a plug-in's effect-parameters object: the host parameters, the chunk requests
// (none by default), the change count, the controller and the reference counting.

#include <atomic>
#include <memory>
#include <vector>

#include "platform/aax/AAX_CParameter.h"
#include "platform/aax/AAX_Interfaces.h"
#include "platform/aax/AAX_VController.h"
#include "platform/aax/CACFUnknown.h"

class AAX_CEffectParameters : public AAX_IEffectParameters, public CACFUnknown
{
public:
  AAX_CEffectParameters() = default;
  ~AAX_CEffectParameters() override = default;

  ACFRESULT QueryInterface(acfIID iid, void** ppOut) override { return InternalQueryInterface(iid, ppOut); }
  uint32_t AddRef() override { return InternalAddRef(); }
  uint32_t Release() override { return InternalRelease(); }
  ACFRESULT InternalQueryInterface(acfIID iid, void** ppOut) override;

  // Keeps the controller, then EffectInit.
  AAX_Result Initialize(AAX_IController* controller) override;
  // Drops the host parameters and the controller.
  AAX_Result Uninitialize() override;

  AAX_Result GetNumberOfParameters(int32_t* count) const override;
  AAX_Result GetParameterIDFromIndex(int32_t index, char* id, int32_t size) const override;
  AAX_Result GetParameterName(AAX_CParamID id, char* name, int32_t size) const override;
  AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* normalized) const override;
  AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* normalized) const override;
  AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, int32_t* steps) const override;
  AAX_Result GetParameterValueFromString(AAX_CParamID id, double* normalized, const char* text) const override;
  AAX_Result GetParameterStringFromValue(AAX_CParamID id, double normalized, char* text, int32_t size) const override;
  // Unknown identifiers are refused with AAX_ERROR_INVALID_PARAMETER_ID.
  AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double normalized) override;
  AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double normalized) override;

  // Counts the indices that GetChunkIDFromIndex answers.
  AAX_Result GetNumberOfChunks(int32_t* count) const override;
  AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const override;
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const override;
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const override;
  AAX_Result GetNumberOfChanges(int32_t* changes) const override;

  // Zeroes the block.
  AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) const override;
  // No custom data by default.
  AAX_Result GetCustomData(AAX_CTypeID blockID, uint32_t size, void* data, uint32_t* written) const override;

protected:
  virtual AAX_Result EffectInit() { return AAX_SUCCESS; }

  // Not thread-safe against the host's parameter calls: only during EffectInit.
  AAX_CParameter* AddParameter(std::unique_ptr<AAX_CParameter> parameter);
  AAX_CParameter* FindParameter(AAX_CParamID id) const;

  AAX_VController& Controller() { return mController; }
  const AAX_VController& Controller() const { return mController; }

  std::atomic<int32_t> mNumPlugInChanges{0};

private:
  AAX_VController mController;
  std::vector<std::unique_ptr<AAX_CParameter>> mParameters;
};
