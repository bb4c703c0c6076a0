#pragma once
// The render thread's side of an offline render: takes the input block by block from the input
// ring, stops before a block that automation is due at until the main thread has delivered it,
// runs the instance's render procedure, moves the output by the latency reported after the first
// block (flushing the tail through once the input has ended) into the output ring, and notes
// later latency changes. Allocates nothing while it runs.

#include "host/render/OfflineRender.h"
#include "host/instance/PluginInstance.h"
#include "host/render/SampleRing.h"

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
  // The render thread asks for the automation due at a block start and waits until it is served
  // (or told to stop).
  static constexpr int64_t kStopped = -2;
  std::atomic<int64_t> requestedBlock { -1 };
  std::atomic<int64_t> servedBlock { -1 };
  // The input's length, told by the reading thread once it has seen the end.
  std::atomic<int64_t> inputFrames { -1 };
};

class RenderThreadJob
{
public:
  static constexpr size_t kMaxRecordedLatencyChanges = 16;

  // `input` holds the channels, then the side chain when `hasSidechain`; `output` the channels.
  RenderThreadJob(PluginInstance& instance, double sampleRate, bool hasSidechain, const RenderSettings& settings,
                  const std::vector<ResolvedEvent>& events, RenderHandOver& handOver, SampleRing& input,
                  SampleRing& output);

  void Run();

  int Alignment() const { return mAlignment; }
  const std::vector<LatencyChange>& LatencyChanges() const { return mLatencyChanges; }

private:
  void WaitForAutomation(int64_t pos);
  void RenderBlocks();

  PluginInstance& mInstance;
  const double mRate;
  const bool mHasSidechain;
  const RenderSettings& mSettings;
  const std::vector<ResolvedEvent>& mEvents;
  RenderHandOver& mHandOver;
  SampleRing& mInput;
  SampleRing& mOutput;
  std::array<std::vector<float>, PluginInstance::kMaxChannels> mIn;
  std::array<std::vector<float>, PluginInstance::kMaxChannels> mOut;
  std::vector<float> mSide;
  int mAlignment = 0;
  std::vector<LatencyChange> mLatencyChanges; // reserved up front
};

} // namespace varnel::host
