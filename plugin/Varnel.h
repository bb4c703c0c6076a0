#pragma once
// The effect: owns the compressor's DSP objects, maps parameters to the processing fields that
// the render thread reads, processes blocks, hands the meter reading to the editor and saves
// and restores its state.

#include <atomic>
#include <cstdint>

#include "dsp/Biquad.h"
#include "dsp/DenormalOffset.h"
#include "dsp/OSAA.h"
#include "dsp/VUClass.h"
#include "dsp/compressor.h"
#include "dsp/maxiDelayline.h"
#include "platform/iplug/IPlugQueue.h"
#include "platform/iplug/InstanceInfo.h"
#include "platform/iplug/ParamTuple.h"
#include "platform/iplug/aax/IPlugAAX.h"
#include "config/EParams.h"

// Factor and latency of the oversampling switch: written and read together as one atomic
// word, so no reader pairs the factor of one change with the latency of another. Aligned as
// a word, so that every compiler makes its atomic a plain lock-free access.
struct alignas(8) OversamplingSetting
{
  int32_t factor = 0;  // 0 or 2
  int32_t latency = 0; // samples, 0 or 64
};

class Varnel : public iplug::IPlugAAX
{
public:
  static constexpr int kMeterQueueCapacity = 512;

  explicit Varnel(const iplug::InstanceInfo& info);
  ~Varnel() override;

  // Threads as in platform/aax/AAX_Interfaces.h.
  using iplug::IPlugAAX::OnParamChange;
  void OnParamChange(int paramIdx) override;                                     // [control] or [main]
  bool SerializeState(iplug::IByteChunk& chunk) const override;                  // [control]
  int UnserializeState(const iplug::IByteChunk& chunk, int startPos) override;   // [control]
  void OnIdle() override;                                                        // [main]
  void ProcessBlock(double** inputs, double** outputs, int nFrames) override;    // [render]
  void OnReset() override; // [main] at initialisation, [render] when a block grows

private:
  friend struct VarnelInspector; // tests look at the fields

  // The passes of ProcessBlock over one chunk of a block, in this order; all on the render thread.
  struct BlockState;
  struct Chunk;
  void ColourPass(Chunk& chunk);                                // colouring and the side-chain pair
  void DetectorPass(Chunk& chunk, BlockState& block);           // detector and gain law
  void GainPass(Chunk& chunk, const BlockState& block);         // gain stage, output and meter
  void OversampledRun(Chunk& chunk, int begin, int end);        // the gain stage's 2x samples

  OversamplingSetting GetOversampling() const { return mOversampling.load(std::memory_order_relaxed); }

  // Written by OnParamChange, read by the render thread.
  std::atomic<double> mThreshold{3.0};
  std::atomic<double> mCompression{2.0};
  std::atomic<double> mOutputGain{1.0};
  std::atomic<double> mHPF{20.0};
  std::atomic<double> mMix{1.0};
  std::atomic<int32_t> mExtSidechain{0};
  std::atomic<int32_t> mEngaged{1};
  std::atomic<OversamplingSetting> mOversampling{OversamplingSetting{0, 0}}; // with its latency

  // The render thread's own (OnReset also writes them at initialisation, before any render).
  double mGain = 0.0;
  double mVUValue = 0.0;
  double mMeterGain = 0.0;
  VUClass mVU;
  compressor mComp;
  double mGainDB = 0.0;
  double mSaturated[2] = {0.0, 0.0};
  double mSidechain[2] = {0.0, 0.0};
  double mDetectorIn = 0.0;
  Biquad mSidechainHPF;
  Biquad mInputBandL;
  Biquad mInputBandR;
  OSAA mUpsamplerL;
  OSAA mDownsamplerL;
  OSAA mUpsamplerR;
  OSAA mDownsamplerR;
  double mOSWork[2] = {0.0, 0.0};
  double mOSOut[2] = {0.0, 0.0};
  double mWet[2] = {0.0, 0.0};
  double mWetOut[2] = {0.0, 0.0};
  double mDry[2] = {0.0, 0.0};
  double mOut[2] = {0.0, 0.0};
  maxiDelayline mDryDelayL;
  maxiDelayline mDryDelayR;
  double mDenormalOffset = kDenormalOffset;

  // Pushed by the render thread, drained by OnIdle on the main thread.
  iplug::IPlugQueue<iplug::ParamTuple> mMeterQueue{kMeterQueueCapacity};

  static_assert(std::atomic<OversamplingSetting>::is_always_lock_free);
};
