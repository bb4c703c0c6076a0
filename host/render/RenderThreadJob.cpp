#include "host/render/RenderThreadJob.h"

#include <algorithm>
#include <limits>

namespace varnel::host {

RenderThreadJob::RenderThreadJob(PluginInstance& instance, double sampleRate, bool hasSidechain,
                                 const RenderSettings& settings, const std::vector<ResolvedEvent>& events,
                                 RenderHandOver& handOver, SampleRing& input, SampleRing& output)
    : mInstance(instance), mRate(sampleRate), mHasSidechain(hasSidechain), mSettings(settings), mEvents(events),
      mHandOver(handOver), mInput(input), mOutput(output)
{
  const size_t block = static_cast<size_t>(settings.blockSize);
  for (int c = 0; c < output.Channels(); ++c)
  {
    mIn[c].assign(block, 0.0f);
    mOut[c].assign(block, 0.0f);
  }
  mSide.assign(block, 0.0f);
  mLatencyChanges.reserve(kMaxRecordedLatencyChanges);
}

void RenderThreadJob::Run()
{
  RenderBlocks();
  mHandOver.finished.store(true, std::memory_order_release);
}

void RenderThreadJob::RenderBlocks()
{
  const int channels = mOutput.Channels();
  const int block = mSettings.blockSize;
  int64_t frames = -1; // the input's length, once its end has been seen
  int64_t shift = 0;
  int lastLatency = mInstance.Controller().Latency();
  size_t nextEvent = 0;
  std::array<const float*, PluginInstance::kMaxChannels> in {};
  std::array<float*, PluginInstance::kMaxChannels> out {};
  std::array<float*, PluginInstance::kMaxChannels + 1> taken {};
  for (int c = 0; c < channels; ++c)
  {
    in[c] = mIn[c].data();
    out[c] = mOut[c].data();
    taken[c] = mIn[c].data();
  }
  taken[channels] = mSide.data();
  const float* side = mHasSidechain ? mSide.data() : nullptr;

  for (int64_t pos = 0;;)
  {
    // Fewer than a block only once the ring is closed: then everything left is there.
    const int64_t available = mInput.WaitForData(block);
    if (available < 0)
    {
      mOutput.Abort();
      return;
    }
    if (frames < 0)
      frames = mHandOver.inputFrames.load(std::memory_order_acquire);
    // Blocks run to the input's end plus the alignment, so that the tail is flushed through.
    const int64_t target = frames < 0 ? std::numeric_limits<int64_t>::max() : frames + shift;
    if (pos >= target)
      break;
    if (nextEvent < mEvents.size() && mEvents[nextEvent].seconds <= static_cast<double>(pos) / mRate)
    {
      WaitForAutomation(pos);
      while (nextEvent < mEvents.size() && mEvents[nextEvent].seconds <= static_cast<double>(pos) / mRate)
        ++nextEvent;
    }
    const int n = static_cast<int>(std::min<int64_t>(block, target - pos));
    const int take = static_cast<int>(std::min<int64_t>(n, available));
    mInput.Read(taken.data(), take);
    for (int c = 0; c <= channels; ++c)
      std::fill(taken[c] + take, taken[c] + n, 0.0f);

    mInstance.Render(in.data(), out.data(), side, n, mSettings.masterBypass);

    const int latency = mInstance.Controller().Latency();
    if (pos == 0)
    {
      // Compensation follows the latency the plug-in settles on for its starting settings.
      shift = mSettings.raw ? 0 : std::max(0, latency);
      mAlignment = static_cast<int>(shift);
    }
    else if (latency != lastLatency)
    {
      if (mLatencyChanges.size() < kMaxRecordedLatencyChanges)
        mLatencyChanges.push_back({ pos + n, lastLatency, latency });
    }
    lastLatency = latency;

    // The first `shift` frames of the stream come before the input's first frame.
    const int first = static_cast<int>(std::clamp<int64_t>(shift - pos, 0, n));
    if (first < n)
    {
      if (!mOutput.WaitForSpace(n - first))
      {
        mInput.Abort();
        return;
      }
      mOutput.Write(out.data(), n - first, first);
    }
    pos += n;
    mHandOver.framesDone.store(pos, std::memory_order_relaxed);
  }
  mOutput.Close();
  // Releases the reading thread from a side chain that runs on past the tail.
  mInput.Abort();
}

void RenderThreadJob::WaitForAutomation(int64_t pos)
{
  mHandOver.requestedBlock.store(pos, std::memory_order_release);
  for (int64_t served = mHandOver.servedBlock.load(std::memory_order_acquire);
       served != pos && served != RenderHandOver::kStopped;
       served = mHandOver.servedBlock.load(std::memory_order_acquire))
    mHandOver.servedBlock.wait(served, std::memory_order_acquire);
}

} // namespace varnel::host
