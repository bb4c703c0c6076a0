#include "host/render/OfflineRender.h"

#include "host/HostError.h"
#include "host/instance/PluginInstance.h"
#include "host/render/ProgressBar.h"
#include "host/render/RenderThreadJob.h"
#include "host/files/StateChunkLayout.h"

#include <chrono>
#include <thread>

namespace varnel::host {
namespace {

// Enough timer periods of the plug-in's 20 ms idle timer for it to pass on its last meter reading.
constexpr int kSettleMs = 70;

} // namespace

RenderOutcome RenderOffline(Bundle& bundle, RunLoop& loop, const AudioBuffer& input, const AudioBuffer* sidechain,
                            const RenderSettings& settings)
{
  if (settings.blockSize < 1)
    throw HostError("the block size must be at least 1");
  if (sidechain && sidechain->sampleRate != input.sampleRate)
    throw HostError("the side-chain file runs at " + std::to_string(sidechain->sampleRate) + " Hz, the input at " +
                    std::to_string(input.sampleRate) + " Hz");

  PluginInstance instance(bundle, input.NumChannels(), static_cast<float>(input.sampleRate));
  if (sidechain && !instance.HasSideChainInput())
    throw HostError("--sidechain: the plug-in's component has no side-chain input");

  std::vector<ResolvedEvent> events;
  for (const auto& e : settings.automation)
  {
    const std::string where = settings.automationSource + ":" + std::to_string(e.line);
    const HostParameter& param = ResolveParameter(instance, e.name, where);
    events.push_back({ e.seconds, &param, instance.Parameters().Normalize(param, e.value, where) });
  }

  if (settings.stateIn)
    instance.SetChunk(*settings.stateIn);
  for (const auto& setting : settings.settings)
    ApplySetting(instance, setting);
  if (settings.extSidechain)
    SelectExternalSidechain(instance);
  instance.Controller().DeliverPendingRequests();

  RenderOutcome outcome;
  outcome.output.sampleRate = input.sampleRate;
  outcome.output.fileFormat = input.fileFormat;
  outcome.output.channels.assign(input.channels.size(), std::vector<float>(static_cast<size_t>(input.NumFrames()), 0.0f));

  RenderHandOver handOver;
  RenderThreadJob job(instance, input, sidechain, settings, events, handOver, outcome.output);
  ProgressBar progress(stderr, input.NumFrames(),
                       settings.progress && input.NumFrames() > ProgressBar::kMinSeconds * input.sampleRate);

  std::thread renderThread([&job] { job.Run(); });
  size_t nextEvent = 0;
  loop.RunUntil(
      [&] {
        const int64_t requested = handOver.requestedBlock.load(std::memory_order_acquire);
        if (requested >= 0 && handOver.servedBlock.load(std::memory_order_relaxed) != requested)
        {
          const double blockSeconds = static_cast<double>(requested) / input.sampleRate;
          while (nextEvent < events.size() && events[nextEvent].seconds <= blockSeconds)
          {
            instance.SetNormalized(*events[nextEvent].param, events[nextEvent].normalized);
            ++nextEvent;
          }
          handOver.servedBlock.store(requested, std::memory_order_release);
          handOver.servedBlock.notify_all();
        }
        instance.Controller().DeliverPendingRequests();
        progress.Update(handOver.framesDone.load(std::memory_order_relaxed));
        return handOver.finished.load(std::memory_order_acquire);
      },
      1);
  renderThread.join();
  progress.Finish();

  const auto settleUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettleMs);
  loop.RunUntil([&] { return std::chrono::steady_clock::now() >= settleUntil; }, 5);
  instance.Controller().DeliverPendingRequests();

  outcome.alignment = job.Alignment();
  outcome.latencyChanges = job.LatencyChanges();
  outcome.stateOut = instance.GetChunk();
  outcome.summary.frames = input.NumFrames();
  outcome.summary.latency = instance.Controller().Latency();
  outcome.summary.peakIn = PeakOf(input);
  outcome.summary.peakOut = PeakOf(outcome.output);
  outcome.summary.meter = instance.DelegateValue(kStateMeterIndex);
  outcome.pluginMessages = bundle.Services().TakeMessages();
  return outcome;
}

} // namespace varnel::host
