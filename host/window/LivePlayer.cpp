#include "host/window/LivePlayer.h"

#include "host/instance/PluginInstance.h"

#include <algorithm>
#include <chrono>

namespace varnel::host {

LivePlayer::LivePlayer(PluginInstance& instance, const AudioBuffer& audio)
  : mInstance(instance)
  , mAudio(audio)
  , mOut(static_cast<size_t>(audio.NumChannels()), std::vector<float>(kBlockSize))
  , mInPtrs(static_cast<size_t>(audio.NumChannels()))
  , mOutPtrs(static_cast<size_t>(audio.NumChannels()))
{
  for (size_t c = 0; c < mOut.size(); ++c)
    mOutPtrs[c] = mOut[c].data();
}

LivePlayer::~LivePlayer() { Stop(); }

void LivePlayer::Start()
{
  if (mThread.joinable() || mAudio.NumFrames() == 0)
    return;
  mStop.store(false);
  mThread = std::thread([this] { Run(); });
}

void LivePlayer::Stop()
{
  mStop.store(true);
  if (mThread.joinable())
    mThread.join();
}

void LivePlayer::Run()
{
  using Clock = std::chrono::steady_clock;
  const int64_t frames = mAudio.NumFrames();
  const auto blockTime = std::chrono::duration<double>(static_cast<double>(kBlockSize) / mAudio.sampleRate);
  // Late by more than this (a stalled machine), the player starts its clock afresh instead of racing.
  const auto maxLag = std::chrono::milliseconds(250);

  int64_t position = 0;
  auto due = Clock::now();
  while (!mStop.load(std::memory_order_relaxed))
  {
    // Blocks never straddle the loop point: the last one of the file is shorter.
    const int n = static_cast<int>(std::min<int64_t>(kBlockSize, frames - position));
    for (size_t c = 0; c < mInPtrs.size(); ++c)
      mInPtrs[c] = mAudio.channels[c].data() + position;
    mInstance.Render(mInPtrs.data(), mOutPtrs.data(), nullptr, n, false);
    mBlocks.fetch_add(1, std::memory_order_relaxed);
    position += n;
    if (position >= frames)
      position = 0;

    due += std::chrono::duration_cast<Clock::duration>(blockTime * (static_cast<double>(n) / kBlockSize));
    const auto now = Clock::now();
    if (now - due > maxLag)
      due = now;
    // A block at a low rate lasts minutes: wait in short slices so a stop is seen at once.
    while (!mStop.load(std::memory_order_relaxed) && Clock::now() < due)
      std::this_thread::sleep_until(std::min(due, Clock::now() + kStopCheck));
  }
}

} // namespace varnel::host
