#pragma once
// The framework's AAX plug-in: one object that is at once the plug-in, its editor delegate, its
// audio processor and the effect-parameters object the host talks to. It maps host parameters
// onto the framework's, the host's chunks onto the plug-in's state, and host render calls onto
// ProcessBlock.

#include <atomic>
#include <memory>

#include "platform/aax/AAX_Interfaces.h"
#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/IPlugProcessor.h"
#include "platform/iplug/InstanceInfo.h"
#include "platform/iplug/aax/AAX_CIPlugParameters.h"
#include "platform/iplug/aax/NChanDelayLine.h"

namespace iplug {

class IPlugAAX : public IPlugAPIBase, public IPlugProcessor, public AAX_CIPlugParameters
{
public:
  IPlugAAX(const InstanceInfo& info, const Config& config);
  ~IPlugAAX() override;

  // Threads as in platform/aax/AAX_Interfaces.h.

  // Creation procedure 0: a new instance through MakePlug, holding one reference; null when
  // construction failed. [main]
  static IACFUnknown* Create();

  // Host parameter updates: stored through shape, step and range, queued for the editor,
  // then OnParamChange. A non-finite value is refused. [control]
  AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double normalized) override;

  // Chunks: [control]. Custom data: [main].
  AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const override;
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const override;
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, AAX_CBoolean* isEqual) const override;
  AAX_Result GetCustomData(AAX_CTypeID blockID, uint32_t size, void* data, uint32_t* written) const override;

  // Tells the host, stores, and resizes and clears the bypass delay. [any]
  void SetLatency(int latency) override;

  // Towards the host, for parameters that have a host parameter. [main]
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChange(int paramIdx) override;
  void EndInformHostOfParamChange(int paramIdx) override;

  // Remembers the value per index for the host (GetCustomData), then the editor side. [main]
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;
  // Asks the host's view to follow the editor's new size. [main]
  void EditorResizeFromUI(int viewWidth, int viewHeight, bool needsPlatformResize) override;

  // The editor object's view container while the editor is open (main thread only).
  void SetViewContainer(AAX_IViewContainer* container) { mViewContainer = container; }
  // The editor's window size in pixels, or the size it will open at before its screen scale is
  // known. [main]
  AAX_Point GetEditorViewSize() const;

  // The host's identifier of a parameter index ("1" for index 0); false for an index without one. [any]
  bool GetHostParamID(int paramIdx, char (&id)[16]) const;

protected:
  // The framework's timer stops before any part of the plug-in is destroyed. [main]
  void OnLastRelease() override;
  AAX_Result EffectInit() override;                      // [main], from Initialize
  void RenderAudio(AAX_SIPlugRenderInfo* info) override; // [render]

private:
  std::atomic<bool> mHostBypassed{false}; // the master-bypass host parameter
  int mNumMainInputs = 0;
  int mNumMainOutputs = 0;
  int mSideChainChannel = 2;
  NChanDelayLine mBypassDelay;
  std::unique_ptr<std::atomic<double>[]> mDelegateValues;
  AAX_IViewContainer* mViewContainer = nullptr;
};

} // namespace iplug
