/*
 * Renders an input buffer through one plug-in instance on its own thread while the calling thread
 * keeps the run loop turning. RenderOffline first checks the settings, builds the instance,
 * resolves the automation and puts state and parameters in place. RenderThreadJob then feeds the
 * plug-in block by block and writes its output shifted by the latency. The threads meet in
 * RenderHandOver: at a block with automation due, the render thread stops until the calling thread
 * has set the values. State, levels and messages are collected after the join and a short settling
 * time.
 */
#include "host/OfflineRender.h"

#include "host/HostError.h"
#include "host/PluginInstance.h"
#include "host/ProgressBar.h"
#include "host/StateChunkLayout.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

namespace varnel::host {
namespace {

// Enough timer periods of the plug-in's 20 ms idle timer for it to pass on its last meter reading.
constexpr int kSettleMs = 70;
constexpr size_t kMaxRecordedLatencyChanges = 16;

// An automation event with its name looked up and its value normalized ahead of the render. The
// instance has to outlive it, since param comes from the instance's parameter list.
struct ResolvedEvent
{
  double seconds;
  const HostParameter* param;
  double normalized;
};

const HostParameter& Resolve(const PluginInstance& instance, const std::string& name, const std::string& context)
{
  const HostParameter* param = instance.Parameters().Find(name);
  if (!param)
    throw HostError(context + ": unknown parameter \"" + name + "\" (known: " + instance.Parameters().KnownNames() + ")");
  return *param;
}

// What the render thread and the main thread share while a render runs.
struct RenderHandOver
{
  std::atomic<int64_t> framesDone { 0 };
  std::atomic<bool> finished { false };
  // The render thread asks for the automation due at a block start and waits until it is served.
  std::atomic<int64_t> requestedBlock { -1 };
  // Frame 0 is a valid request, so the start value of both positions has to be negative.
  std::atomic<int64_t> servedBlock { -1 };
};

class RenderThreadJob
{
public:
  RenderThreadJob(PluginInstance& instance, const AudioBuffer& input, const AudioBuffer* sidechain,
                  const RenderSettings& settings, const std::vector<ResolvedEvent>& events, RenderHandOver& handOver,
                  AudioBuffer& output)
      : mInstance(instance), mInput(input), mSidechain(sidechain), mSettings(settings), mEvents(events),
        mHandOver(handOver), mOutput(output)
  {
    const size_t block = static_cast<size_t>(settings.blockSize);
    for (int c = 0; c < input.NumChannels(); ++c)
    {
      mIn[c].assign(block, 0.0f);
      mOut[c].assign(block, 0.0f);
    }
    mSide.assign(block, 0.0f);
  }

  void Run()
  {
    const int channels = mInput.NumChannels();
    const int64_t frames = mInput.NumFrames();
    const double rate = mInput.sampleRate;
    // The end moves out by the latency once the first block has shown it. With 1000 frames, blocks
    // of 512 and a latency of 64, target becomes 1064 and the blocks hold 512, 512 and 40 frames.
    // An empty input skips the loop and just reports that it is finished.
    int64_t target = frames;
    int64_t shift = 0;
    int lastLatency = mInstance.Controller().Latency();
    size_t nextEvent = 0;
    std::array<const float*, PluginInstance::kMaxChannels> in {};
    std::array<float*, PluginInstance::kMaxChannels> out {};

    for (int64_t pos = 0; pos < target; )
    {
      // An event takes effect at the first block start at or after its time: at 48000 Hz with
      // blocks of 512, one at 0.005 s waits for frame 512. Events have to be in time order, as the
      // scan stops at the first one still ahead.
      if (nextEvent < mEvents.size() && mEvents[nextEvent].seconds <= static_cast<double>(pos) / rate)
      {
        WaitForAutomation(pos);
        // This count uses the same comparison as the one in RenderOffline, which keeps the two in
        // step without a shared index.
        while (nextEvent < mEvents.size() && mEvents[nextEvent].seconds <= static_cast<double>(pos) / rate)
          ++nextEvent;
      }
      const int n = static_cast<int>(std::min<int64_t>(mSettings.blockSize, target - pos));
      for (int c = 0; c < channels; ++c)
      {
        Fill(mIn[c].data(), mInput.channels[c], pos, n);
        in[c] = mIn[c].data();
        out[c] = mOut[c].data();
      }
      const float* side = nullptr;
      if (mSidechain)
      {
        Fill(mSide.data(), mSidechain->channels[0], pos, n);
        side = mSide.data();
      }
      mInstance.Render(in.data(), out.data(), side, n, mSettings.masterBypass);

      const int latency = mInstance.Controller().Latency();
      if (pos == 0)
      {
        // Compensation follows the latency the plug-in settles on for its starting settings.
        shift = mSettings.raw ? 0 : std::max(0, latency);
        target = frames + shift;
        alignment = static_cast<int>(shift);
      }
      else if (latency != lastLatency)
      {
        // The recorded frame is the one after the block that brought the change: a block of 512
        // starting at 512 gives 1024. The shift stays as it was.
        if (latencyChanges.size() < kMaxRecordedLatencyChanges)
          latencyChanges.push_back({ pos + n, lastLatency, latency });
      }
      lastLatency = latency;

      for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
        {
          // Moves the output forward by the latency. With a shift of 64, frames 0 to 63 are
          // dropped and frame 64 lands at 0.
          const int64_t j = pos + i - shift;
          if (j >= 0 && j < frames)
            mOutput.channels[c][static_cast<size_t>(j)] = mOut[c][static_cast<size_t>(i)];
        }
      pos += n;
      mHandOver.framesDone.store(std::min(pos, frames + shift), std::memory_order_relaxed);
    }
    mHandOver.finished.store(true, std::memory_order_release);
  }

  int alignment = 0;
  std::vector<LatencyChange> latencyChanges; // reserved up front: no allocation while rendering

private:
  // Past the end of src the block is filled with silence. The extra frames that flush out the
  // latency depend on this, and so does a side chain shorter than the input.
  static void Fill(float* dst, const std::vector<float>& src, int64_t pos, int n)
  {
    const int64_t size = static_cast<int64_t>(src.size());
    for (int i = 0; i < n; ++i)
      dst[i] = pos + i < size ? src[static_cast<size_t>(pos + i)] : 0.0f;
  }

  void WaitForAutomation(int64_t pos)
  {
    mHandOver.requestedBlock.store(pos, std::memory_order_release);
    // wait returns once the value is no longer the one in served; the loop then checks that it is
    // the block asked for. Positions grow, so an old answer cannot match.
    for (int64_t served = mHandOver.servedBlock.load(std::memory_order_acquire); served != pos;
         served = mHandOver.servedBlock.load(std::memory_order_acquire))
      mHandOver.servedBlock.wait(served, std::memory_order_acquire);
  }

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
};

} // namespace

void ApplySetting(PluginInstance& instance, const ParameterSetting& setting)
{
  const HostParameter& param = Resolve(instance, setting.name, setting.context);
  instance.SetNormalized(param, instance.Parameters().Normalize(param, setting.value, setting.context));
}

// The switch is set by taking the whole state, changing one value and loading it back. The size is
// checked first because the value is patched by its index in a fixed layout.
void SelectExternalSidechain(PluginInstance& instance)
{
  std::string chunk = instance.GetChunk();
  if (chunk.size() != kStateChunkSize)
    throw HostError("--ext-sidechain: the plug-in's state has " + std::to_string(chunk.size()) + " bytes, not " +
                    std::to_string(kStateChunkSize));
  PatchStateValue(chunk, kStateExtSidechainIndex, 1.0);
  instance.SetChunk(chunk);
}

RenderOutcome RenderOffline(Bundle& bundle, RunLoop& loop, const AudioBuffer& input, const AudioBuffer* sidechain,
                            const RenderSettings& settings)
{
  // A block of zero frames would never move the render position forward.
  if (settings.blockSize < 1)
    throw HostError("the block size must be at least 1");
  if (sidechain && sidechain->sampleRate != input.sampleRate)
    throw HostError("the side-chain file runs at " + std::to_string(sidechain->sampleRate) + " Hz, the input at " +
                    std::to_string(input.sampleRate) + " Hz");

  PluginInstance instance(bundle, input.NumChannels(), static_cast<float>(input.sampleRate));
  if (sidechain && !instance.HasSideChainInput())
    throw HostError("--sidechain: the plug-in's component has no side-chain input");

  // Resolved before the thread starts, so an unknown name ends the call here, with the source line
  // in the message.
  std::vector<ResolvedEvent> events;
  for (const auto& e : settings.automation)
  {
    const std::string where = settings.automationSource + ":" + std::to_string(e.line);
    const HostParameter& param = Resolve(instance, e.name, where);
    events.push_back({ e.seconds, &param, instance.Parameters().Normalize(param, e.value, where) });
  }

  // The order matters: the saved state comes first so that single settings act on top of it, and
  // the side-chain switch last, as it reads back and reloads the whole state.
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
  job.latencyChanges.reserve(kMaxRecordedLatencyChanges);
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
            // The render thread is waiting at this point, so it processes no block while the
            // values change. The release store below makes them visible to it before it goes on.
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

  // 70 ms spans three full periods of 20 ms; the loop keeps turning so that the timer can fire.
  const auto settleUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettleMs);
  loop.RunUntil([&] { return std::chrono::steady_clock::now() >= settleUntil; }, 5);
  instance.Controller().DeliverPendingRequests();

  outcome.alignment = job.alignment;
  outcome.latencyChanges = job.latencyChanges;
  outcome.stateOut = instance.GetChunk();
  outcome.summary.frames = input.NumFrames();
  // Read at the end, so it can differ from alignment, which was fixed after the first block.
  outcome.summary.latency = instance.Controller().Latency();
  outcome.summary.peakIn = PeakOf(input);
  outcome.summary.peakOut = PeakOf(outcome.output);
  outcome.summary.meter = instance.DelegateValue(kStateMeterIndex);
  outcome.pluginMessages = bundle.Services().TakeMessages();
  return outcome;
}

} // namespace varnel::host
