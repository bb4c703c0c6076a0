#pragma once
// The audio side of a plug-in: channel configurations, the double-precision channel buffers
// the format wrapper fills, sample rate, block size and latency, and the processing virtuals.

#include <atomic>
#include <string>
#include <vector>

#include "platform/iplug/Config.h"
#include "platform/iplug/IPlugConstants.h"
#include "platform/iplug/IPlugStructs.h"
#include "platform/wdl/ptrlist.h"

namespace iplug {

class IPlugProcessor
{
public:
  explicit IPlugProcessor(const Config& config);
  virtual ~IPlugProcessor();
  IPlugProcessor(const IPlugProcessor&) = delete;
  IPlugProcessor& operator=(const IPlugProcessor&) = delete;

  // Threads as in platform/aax/AAX_Interfaces.h: [main], [control], [render], [any].

  // inputs and outputs hold MaxNChannels(kInput) and MaxNChannels(kOutput) channels of at
  // least nFrames samples each. [render]
  virtual void ProcessBlock(double** inputs, double** outputs, int nFrames);
  // [main] at initialisation, [render] when a block outgrows the buffers.
  virtual void OnReset() {}

  // Reports the latency; the base only stores it. Format wrappers also tell the host. [any]
  virtual void SetLatency(int latency) { mLatency.store(latency, std::memory_order_relaxed); }
  int GetLatency() const { return mLatency.load(std::memory_order_relaxed); }

  double GetSampleRate() const { return mSampleRate.load(std::memory_order_relaxed); }
  void SetSampleRate(double sampleRate) { mSampleRate.store(sampleRate, std::memory_order_relaxed); }

  // Grows (never shrinks) every channel buffer to blockSize samples and clears them all.
  // Allocates only past the reserved capacity. [main] at initialisation, [render] after.
  void SetBlockSize(int blockSize);
  // Makes room for blocks of up to capacity samples without changing the block size, so a
  // later SetBlockSize within it (on the render thread) does not allocate. [main]
  void ReserveBlockSize(int capacity);
  int GetBlockSize() const { return mBlockSize; }

  // Channel buffers, one per channel of the widest configuration.
  double* GetChannel(ERoute direction, int channel) const;
  double** GetChannelList(ERoute direction) { return mChannelPtrs[direction].data(); }
  int MaxNChannels(ERoute direction) const { return static_cast<int>(mChannelPtrs[direction].size()); }
  void SetChannelConnections(ERoute direction, int firstChannel, int nChannels, bool connected);
  bool IsChannelConnected(ERoute direction, int channel) const;
  int NChannelsConnected(ERoute direction) const;
  // Calls ProcessBlock on the channel buffers. [render]
  void ProcessBuffers(int nFrames) { ProcessBlock(GetChannelList(kInput), GetChannelList(kOutput), nFrames); }

  const WDL_PtrList<IOConfig>& GetIOConfigs() const { return mIOConfigs; }
  int NIOConfigs() const { return mIOConfigs.GetSize(); }
  const char* GetChannelIOStr() const { return mChannelIOStr.c_str(); }

  // Parses "in-out" items separated by blanks, buses within a side separated by "."; buses of
  // 0 channels are not listed. Fills the maxima over all configurations and returns the number
  // of configurations added to configs (owned by the caller, delete with Empty(true)).
  static int ParseChannelIOStr(const char* channelIOStr, WDL_PtrList<IOConfig>& configs, int& totalNInChans,
                               int& totalNOutChans, int& totalNInBuses, int& totalNOutBuses);

private:
  std::string mChannelIOStr;
  WDL_PtrList<IOConfig> mIOConfigs; // owned
  std::atomic<double> mSampleRate{44100.0};
  std::atomic<int> mLatency{0};
  int mBlockSize = 0;
  std::vector<std::vector<double>> mChannelData[2];
  std::vector<double*> mChannelPtrs[2];
  std::vector<char> mChannelConnected[2];
};

} // namespace iplug
