#pragma once
// One instance of the plug-in as a host holds it: created through creation procedure 0,
// initialised with a controller, its component's render context prepared, rendered one
// block at a time. Parameter and chunk calls come from one non-render thread.

#include "host/instance/Bundle.h"
#include "host/instance/HostController.h"
#include "host/instance/ParameterTable.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varnel::host {

class PluginInstance
{
public:
  static constexpr int kMaxChannels = 2;
  // An instance with no audio file to follow runs as a stereo insert in a 48 kHz session.
  static constexpr int kSessionChannels = 2;
  static constexpr float kSessionSampleRate = 48000.f;

  // Throws HostError when the bundle has no component for `channels` or creation fails.
  PluginInstance(const Bundle& bundle, int channels, float sampleRate);
  ~PluginInstance();
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  AAX_IEffectParameters& Effect() { return *mEffect; }
  HostController& Controller() { return *mController; }
  const ParameterTable& Parameters() const { return *mParams; }
  const ComponentInfo& Component() const { return *mComponent; }
  int Channels() const { return mChannels; }
  bool HasSideChainInput() const { return mComponent->Declares(FieldDeclaration::Kind::SideChainIn); }

  // Render thread. `sidechain` may be null (no side chain connected this block).
  void Render(const float* const* inputs, float* const* outputs, const float* sidechain, int frames, bool masterBypass);

  // The plug-in's state chunk (the first chunk it offers); throws HostError on failure.
  std::string GetChunk() const;
  void SetChunk(const std::string& data);
  // Sets a parameter the way a host's automation does.
  void SetNormalized(const HostParameter& param, double normalized);
  // The last value the plug-in handed to its editor side for parameter `index`, if it tells.
  std::optional<double> DelegateValue(int index) const;

private:
  AAX_CTypeID StateChunkID() const;
  void ReleaseEffect();
  void PrepareContext();
  void SetSlot(AAX_CFieldIndex field, const void* pointer);

  const ComponentInfo* mComponent = nullptr;
  int mChannels = 0;
  std::optional<HostController> mController;
  IACFUnknown* mUnknown = nullptr;
  AAX_IEffectParameters* mEffect = nullptr;
  bool mInitialized = false;
  std::optional<ParameterTable> mParams;

  AAX_SRenderContext mContext {};
  std::vector<std::unique_ptr<std::max_align_t[]>> mFieldBlocks;
  std::array<float*, kMaxChannels> mInputs {};
  std::array<float*, kMaxChannels> mOutputs {};
  int32_t mNumSamples = 0;
  int64_t mClock = 0;
  int32_t mMasterBypass = 0;
  std::vector<AAX_CFieldIndex> mSideChainFields;
};

} // namespace varnel::host
