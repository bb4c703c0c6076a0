#include "host/render/RenderThreadJob.h"

#include <algorithm>

namespace varnel::host {

RenderThreadJob::RenderThreadJob(PluginInstance& instance, const AudioBuffer& input, const AudioBuffer* sidechain,
                                 const RenderSettings& settings, const std::vector<ResolvedEvent>& events,
                                 RenderHandOver& handOver, AudioBuffer& output)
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
  mLatencyChanges.reserve(kMaxRecordedLatencyChanges);
}

void RenderThreadJob::Run()
{
  const int channels = mInput.NumChannels();
  const int64_t frames = mInput.NumFrames();
  const double rate = mInput.sampleRate;
  int64_t target = frames;
  int64_t shift = 0;
  int lastLatency = mInstance.Controller().Latency();
  size_t nextEvent = 0;
  std::array<const float*, PluginInstance::kMaxChannels> in {};
  std::array<float*, PluginInstance::kMaxChannels> out {};

  for (int64_t pos = 0; pos < target; )
  {
    if (nextEvent < mEvents.size() && mEvents[nextEvent].seconds <= static_cast<double>(pos) / rate)
    {
      WaitForAutomation(pos);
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
      mAlignment = static_cast<int>(shift);
    }
    else if (latency != lastLatency)
    {
      if (mLatencyChanges.size() < kMaxRecordedLatencyChanges)
        mLatencyChanges.push_back({ pos + n, lastLatency, latency });
    }
    lastLatency = latency;

    for (int c = 0; c < channels; ++c)
      for (int i = 0; i < n; ++i)
      {
        const int64_t j = pos + i - shift;
        if (j >= 0 && j < frames)
          mOutput.channels[c][static_cast<size_t>(j)] = mOut[c][static_cast<size_t>(i)];
      }
    pos += n;
    mHandOver.framesDone.store(std::min(pos, frames + shift), std::memory_order_relaxed);
  }
  mHandOver.finished.store(true, std::memory_order_release);
}

void RenderThreadJob::Fill(float* dst, const std::vector<float>& src, int64_t pos, int n)
{
  const int64_t size = static_cast<int64_t>(src.size());
  for (int i = 0; i < n; ++i)
    dst[i] = pos + i < size ? src[static_cast<size_t>(pos + i)] : 0.0f;
}

void RenderThreadJob::WaitForAutomation(int64_t pos)
{
  mHandOver.requestedBlock.store(pos, std::memory_order_release);
  for (int64_t served = mHandOver.servedBlock.load(std::memory_order_acquire); served != pos;
       served = mHandOver.servedBlock.load(std::memory_order_acquire))
    mHandOver.servedBlock.wait(served, std::memory_order_acquire);
}

} // namespace varnel::host
