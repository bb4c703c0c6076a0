/*
 * Turns interleaved reads into planar chunks for the input ring. While the input lasts, each chunk
 * carries as many side-chain frames as input frames; afterwards whole chunks pair silence with the
 * rest of the side chain. The input's length is published between the two phases and the ring is
 * closed last. mSideEnded remembers a short side-chain read, so a finished source is not read
 * again.
 */
#include "host/render/InputFeeder.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace varnel::host {

InputFeeder::InputFeeder(AudioSource& input, AudioSource* sidechain, SampleRing& ring, SampleRing& downstream,
                         std::atomic<int64_t>& inputFrames)
    : mInput(input), mSidechain(sidechain), mRing(ring), mDownstream(downstream), mInputFrames(inputFrames),
      mInterleaved(static_cast<size_t>(kChunkFrames * input.Channels())),
      mPlanar(static_cast<size_t>(ring.Channels()), std::vector<float>(static_cast<size_t>(kChunkFrames)))
{
  if (sidechain)
    mSideInterleaved.resize(static_cast<size_t>(kChunkFrames * sidechain->Channels()));
  // These pointers stay valid because the planes are not resized after this.
  for (auto& plane : mPlanar)
    mPlanes.push_back(plane.data());
}

int64_t InputFeeder::ReadSide(int64_t frames)
{
  if (mSideEnded)
    return 0;
  const int64_t got = mSidechain->Read(mSideInterleaved.data(), frames);
  mSideEnded = got < frames;
  return got;
}

void InputFeeder::FillSide(int64_t frames)
{
  const int sideChannels = mSidechain->Channels();
  const int64_t got = ReadSide(frames);
  float* side = mPlanar[static_cast<size_t>(mInput.Channels())].data();
  // If 5000 of 8192 frames arrive, samples 5000 to 8191 become silence. The stride picks channel
  // 0, so a stereo side chain gives samples 0, 2, 4 and so on.
  for (int64_t i = 0; i < frames; ++i)
    side[i] = i < got ? mSideInterleaved[static_cast<size_t>(i * sideChannels)] : 0.0f;
}

bool InputFeeder::Push(int64_t frames)
{
  if (!mRing.WaitForSpace(frames))
    return false;
  mRing.Write(mPlanes.data(), frames);
  return true;
}

void InputFeeder::Run()
{
  const int channels = mInput.Channels();
  try
  {
    bool open = true;
    for (;;)
    {
      const int64_t n = mInput.Read(mInterleaved.data(), kChunkFrames);
      // Only an empty read ends the input; a short one is passed on at its own length.
      if (n == 0)
        break;
      for (int c = 0; c < channels; ++c)
        for (int64_t i = 0; i < n; ++i)
        {
          const float s = mInterleaved[static_cast<size_t>(i * channels + c)];
          mPlanar[c][static_cast<size_t>(i)] = s;
          mPeak = std::max(mPeak, static_cast<double>(std::fabs(s)));
        }
      if (mSidechain)
        FillSide(n);
      open = Push(n);
      if (!open)
        break;
      mFrames += n;
    }
    mInputFrames.store(mFrames, std::memory_order_release);
    if (mSidechain)
    {
      // Clearing once is enough, as FillSide writes only the plane after the input's channels.
      for (int c = 0; c < channels; ++c)
        std::fill(mPlanar[c].begin(), mPlanar[c].end(), 0.0f);
      // The render stops taking these once the tail is through.
      while (open && !mSideEnded)
      {
        // With full reads, an input of 8192 frames and a side chain of 20000 give two chunks here:
        // 8192 frames, then 3616 followed by 4576 of silence.
        FillSide(kChunkFrames);
        open = Push(kChunkFrames);
      }
      while (ReadSide(kChunkFrames) > 0)
        ;
    }
    mRing.Close();
  }
  catch (const std::exception& e)
  {
    // Both rings are aborted so that threads on either side of the render stop waiting for audio.
    mError = e.what();
    mRing.Abort();
    mDownstream.Abort();
  }
}

} // namespace varnel::host
