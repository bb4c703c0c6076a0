#pragma once
// The render thread's side of an offline render: feeds the file block by block to the
// instance's render procedure, stops before a block that automation is due at until the main
// thread has delivered it, moves the output by the latency reported after the first block
// and notes later latency changes. Allocates nothing while it runs.

#include "host/files/AudioBuffer.h"
#include "host/render/OfflineRender.h"
#include "host/instance/PluginInstance.h"

#include <array>
#include <atomic>
#include <vector>

namespace varnel::host {

struct ResolvedEvent
{
  double seconds;
  const HostParameter* param;
  double normalized;
};

// What the render thread and the main thread share while a render runs.
struct RenderHandOver
{
  std::atomic<int64_t> framesDone { 0 };
  std::atomic<bool> finished { false };
  // The render thread asks for the automation due at a block start and waits until it is served.
  std::atomic<int64_t> requestedBlock { -1 };
  std::atomic<int64_t> servedBlock { -1 };
};

class RenderThreadJob
{
public:
  static constexpr size_t kMaxRecordedLatencyChanges = 16;

  // `output` must hold the input's channels and frames.
  RenderThreadJob(PluginInstance& instance, const AudioBuffer& input, const AudioBuffer* sidechain,
                  const RenderSettings& settings, const std::vector<ResolvedEvent>& events, RenderHandOver& handOver,
                  AudioBuffer& output);

  void Run();

  int Alignment() const { return mAlignment; }
  const std::vector<LatencyChange>& LatencyChanges() const { return mLatencyChanges; }

private:
  static void Fill(float* dst, const std::vector<float>& src, int64_t pos, int n);
  void WaitForAutomation(int64_t pos);

  PluginInstance& mInstance;
  const AudioBuffer& mInput;
  const AudioBuffer* mSidechain;
  const RenderSettings& mSettings;
  const std::vector<ResolvedEvent>& mEvents;
  RenderHandOver& mHandOver;
  AudioBuffer& mOutput;
  std::array<std::vector<float>, PluginInstance::kMaxChannels> mIn;
  std::array<std::vector<float>, PluginInstance::kMaxChannels> mOut;
  std::vector<float> mSide;
  int mAlignment = 0;
  std::vector<LatencyChange> mLatencyChanges; // reserved up front
};

} // namespace varnel::host
