#pragma once
// Plays an audio file through an instance, over and over, on a render thread of its own and
// at the pace of real time, as a session playing a track would; the output is discarded.

#include "host/files/AudioBuffer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace varnel::host {

class PluginInstance;

class LivePlayer
{
public:
  static constexpr int kBlockSize = 512;
  // The longest the render thread sleeps before it looks at the stop flag again.
  static constexpr std::chrono::milliseconds kStopCheck { 2 };

  // The audio's channel count must be the instance's.
  LivePlayer(PluginInstance& instance, const AudioBuffer& audio);
  ~LivePlayer();
  LivePlayer(const LivePlayer&) = delete;
  LivePlayer& operator=(const LivePlayer&) = delete;

  void Start();
  // Returns once the render thread has finished its block.
  void Stop();
  int64_t BlocksRendered() const { return mBlocks.load(std::memory_order_relaxed); }

private:
  void Run();

  PluginInstance& mInstance;
  const AudioBuffer& mAudio;
  std::vector<std::vector<float>> mOut;
  std::vector<const float*> mInPtrs;
  std::vector<float*> mOutPtrs;
  std::atomic<bool> mStop{false};
  std::atomic<int64_t> mBlocks{0};
  std::thread mThread;
};

} // namespace varnel::host
