/*
 * Sets up one plug-in instance, then runs three jobs on their own threads: the feeder fills the
 * input ring, the render job works between the rings and the drain empties the output ring.
 * Meanwhile the calling thread runs the main loop, where it applies automation when the render
 * asks for it and delivers the controller's pending requests. RenderHandOver carries the requests,
 * the replies and the finished flag as atomics. Results and errors of the jobs are read only after
 * the threads are joined, and the plug-in's state is saved after a short settling time.
 */
#include "host/render/OfflineRender.h"

#include "host/HostError.h"
#include "host/files/AudioBufferStreams.h"
#include "host/files/StateChunkLayout.h"
#include "host/instance/PluginInstance.h"
#include "host/render/InputFeeder.h"
#include "host/render/OutputDrain.h"
#include "host/render/ProgressBar.h"
#include "host/render/RenderThreadJob.h"
#include "host/render/SampleRing.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include <pthread.h>

namespace varnel::host {
namespace {

// Enough timer periods of the plug-in's 20 ms idle timer for it to pass on its last meter reading.
constexpr int kSettleMs = 70;

// Room for a few reads or writes and a whole render block on either side of the render thread.
int64_t RingFrames(int blockSize)
{
  // At a block size of 512 this is at least 2 * (512 + 8192) = 17408 frames.
  return 2 * (static_cast<int64_t>(blockSize) + std::max(InputFeeder::kChunkFrames, OutputDrain::kChunkFrames));
}

// The render's threads; joined on every way out, after the rings are aborted and a wait for
// automation is released, so none waits.
class RenderThreads
{
public:
  RenderThreads(SampleRing& input, SampleRing& output, RenderHandOver& handOver)
      : mInput(input), mOutput(output), mHandOver(handOver)
  {
  }
  ~RenderThreads()
  {
    // After a normal render this runs on finished threads: Join has been called already, and its
    // joinable() test makes the second call do nothing. After an exception it is what gets the
    // threads to end.
    mInput.Abort();
    mOutput.Abort();
    mHandOver.servedBlock.store(RenderHandOver::kStopped, std::memory_order_release);
    mHandOver.servedBlock.notify_all();
    Join();
  }
  RenderThreads(const RenderThreads&) = delete;
  RenderThreads& operator=(const RenderThreads&) = delete;

  // The threads leave the termination signals to the main thread, which removes temporary files.
  template <typename Job>
  void Start(Job& job)
  {
    // A new thread inherits its creator's signal mask, so blocking before the thread is created
    // leaves no moment in which it could take one of these signals. The caller's own mask is put
    // back afterwards.
    sigset_t blocked, previous;
    sigemptyset(&blocked);
    for (const int sig : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE })
      sigaddset(&blocked, sig);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    // The job is held by reference and must outlive its thread.
    mThreads.emplace_back([&job] { job.Run(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }

  void Join()
  {
    for (auto& thread : mThreads)
      if (thread.joinable())
        thread.join();
  }

private:
  SampleRing& mInput;
  SampleRing& mOutput;
  RenderHandOver& mHandOver;
  std::vector<std::thread> mThreads;
};

} // namespace

void CheckSidechainRate(const AudioSource& sidechain, const AudioSource& input)
{
  if (sidechain.SampleRate() != input.SampleRate())
    throw HostError("the side-chain file runs at " + std::to_string(sidechain.SampleRate()) + " Hz, the input at " +
                    std::to_string(input.SampleRate()) + " Hz");
}

RenderOutcome RenderOffline(Bundle& bundle, RunLoop& loop, AudioSource& input, AudioSource* sidechain,
                            AudioSink& output, const RenderSettings& settings)
{
  if (settings.blockSize < 1)
    throw HostError("the block size must be at least 1");
  if (sidechain)
    CheckSidechainRate(*sidechain, input);

  const int rate = input.SampleRate();
  PluginInstance instance(bundle, input.Channels(), static_cast<float>(rate));
  if (sidechain && !instance.HasSideChainInput())
    throw HostError("--sidechain: the plug-in's component has no side-chain input");

  // Names and values are resolved before any thread starts, so a bad automation line ends the
  // render before audio is read. The source name and line number go along for the message.
  std::vector<ResolvedEvent> events;
  for (const auto& e : settings.automation)
  {
    const std::string where = settings.automationSource + ":" + std::to_string(e.line);
    const HostParameter& param = ResolveParameter(instance, e.name, where);
    events.push_back({ e.seconds, &param, instance.Parameters().Normalize(param, e.value, where) });
  }

  // Order decides which value wins: the restored chunk comes first, the settings change it, and
  // the external side chain is selected last. The controller's requests are then delivered before
  // the first block.
  if (settings.stateIn)
    instance.SetChunk(*settings.stateIn);
  for (const auto& setting : settings.settings)
    ApplySetting(instance, setting);
  if (settings.extSidechain)
    SelectExternalSidechain(instance);
  instance.Controller().DeliverPendingRequests();

  const int64_t ringFrames = RingFrames(settings.blockSize);
  // The extra channel carries the side chain and comes after the input's own channels.
  SampleRing inputRing(input.Channels() + (sidechain ? 1 : 0), ringFrames);
  SampleRing outputRing(input.Channels(), ringFrames);
  RenderHandOver handOver;
  InputFeeder feeder(input, sidechain, inputRing, outputRing, handOver.inputFrames);
  RenderThreadJob job(instance, rate, sidechain != nullptr, settings, events, handOver, inputRing, outputRing);
  OutputDrain drain(output, outputRing, inputRing);
  // An unknown length counts as 0 frames, which keeps the progress bar off.
  const int64_t knownFrames = input.KnownFrames().value_or(0);
  ProgressBar progress(stderr, knownFrames, settings.progress && knownFrames > ProgressBar::kMinSeconds * rate);

  // Declared after all that the threads use, so that on an exception it is destroyed first and
  // joins them while the rings, jobs and instance still exist.
  RenderThreads threads(inputRing, outputRing, handOver);
  threads.Start(feeder);
  threads.Start(drain);
  threads.Start(job);
  size_t nextEvent = 0;
  loop.RunUntil(
      [&] {
        const int64_t requested = handOver.requestedBlock.load(std::memory_order_acquire);
        // A negative request means none has been made; one equal to servedBlock has been answered
        // already.
        if (requested >= 0 && handOver.servedBlock.load(std::memory_order_relaxed) != requested)
        {
          // The request is a frame position. At 48000 Hz, 96000 gives 2.0 s, so events at 1.99 and
          // 2.0 are set now and one at 2.005 waits for a later request. The single cursor relies
          // on the events being sorted by time.
          const double blockSeconds = static_cast<double>(requested) / rate;
          while (nextEvent < events.size() && events[nextEvent].seconds <= blockSeconds)
          {
            instance.SetNormalized(*events[nextEvent].param, events[nextEvent].normalized);
            ++nextEvent;
          }
          // Published only after the parameters are set, so a render thread that sees its block
          // served does not run ahead of its automation.
          handOver.servedBlock.store(requested, std::memory_order_release);
          handOver.servedBlock.notify_all();
        }
        instance.Controller().DeliverPendingRequests();
        progress.Update(handOver.framesDone.load(std::memory_order_relaxed));
        return handOver.finished.load(std::memory_order_acquire);
      },
      1);
  // The rings are not aborted here, which lets the feeder read a long side chain to its end.
  // Joining also makes the jobs' plain members readable from this thread.
  threads.Join();
  progress.Finish();
  // When both jobs failed, the reading fault is the one reported.
  if (!feeder.Error().empty())
    throw HostError(feeder.Error());
  if (!drain.Error().empty())
    throw HostError(drain.Error());

  // The loop keeps running so that the plug-in's timers still fire. Requests they raise are
  // delivered before GetChunk, so the saved state comes after them.
  const auto settleUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettleMs);
  loop.RunUntil([&] { return std::chrono::steady_clock::now() >= settleUntil; }, 5);
  instance.Controller().DeliverPendingRequests();

  RenderOutcome outcome;
  outcome.alignment = job.Alignment();
  outcome.latencyChanges = job.LatencyChanges();
  outcome.stateOut = instance.GetChunk();
  // Counts the input's frames only, not the tail fed after its end.
  outcome.summary.frames = feeder.Frames();
  outcome.summary.latency = instance.Controller().Latency();
  outcome.summary.peakIn = feeder.Peak();
  outcome.summary.peakOut = drain.Peak();
  // For a sink that does not clip at full scale, the field keeps its default.
  if (output.ClipsAtFullScale())
    outcome.summary.clipped = drain.Clipped();
  outcome.summary.meter = instance.DelegateValue(kStateMeterIndex);
  outcome.pluginMessages = bundle.Services().TakeMessages();
  return outcome;
}

RenderOutcome RenderOffline(Bundle& bundle, RunLoop& loop, const AudioBuffer& input, const AudioBuffer* sidechain,
                            const RenderSettings& settings)
{
  AudioBuffer rendered;
  rendered.sampleRate = input.sampleRate;
  rendered.fileFormat = input.fileFormat;
  rendered.channels.assign(input.channels.size(), {});
  // The output has the input's length, so this reserves the final size up front.
  for (auto& channel : rendered.channels)
    channel.reserve(static_cast<size_t>(input.NumFrames()));
  AudioBufferSource source(input);
  // Kept at function scope because the streaming form gets a pointer to it.
  std::optional<AudioBufferSource> side;
  if (sidechain)
    side.emplace(*sidechain);
  AudioBufferSink sink(rendered);
  RenderOutcome outcome = RenderOffline(bundle, loop, source, side ? &*side : nullptr, sink, settings);
  // The streaming form leaves this field empty; the buffer is moved in once the sink has no more
  // to write.
  outcome.output = std::move(rendered);
  return outcome;
}

} // namespace varnel::host
