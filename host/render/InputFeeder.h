#pragma once
// The reading thread of a render: reads the input and the side chain piece by piece into the
// render's input ring (the side chain's first channel after the input's, silent after its end),
// measures the input's peak, and tells the input's length once it has seen its end. A longer side
// chain goes on into the tail that flushes the latency through, with the input silent there, and
// is read to its end to check it too. A fault stops the whole render.

#include "host/files/AudioStream.h"
#include "host/render/SampleRing.h"

#include <atomic>
#include <string>
#include <vector>

namespace varnel::host {

class InputFeeder
{
public:
  static constexpr int64_t kChunkFrames = 8192;

  // `ring` holds the input's channels, plus one when there is a side chain; `downstream` is
  // aborted too when reading fails. `inputFrames` (-1 until then) gets the input's length before
  // any frame after its end enters the ring.
  InputFeeder(AudioSource& input, AudioSource* sidechain, SampleRing& ring, SampleRing& downstream,
              std::atomic<int64_t>& inputFrames);

  void Run();

  // After Run: the fault that stopped it (empty if none), the frames read and their peak.
  const std::string& Error() const { return mError; }
  int64_t Frames() const { return mFrames; }
  double Peak() const { return mPeak; }

private:
  int64_t ReadSide(int64_t frames);
  void FillSide(int64_t frames);
  bool Push(int64_t frames);

  AudioSource& mInput;
  AudioSource* mSidechain;
  SampleRing& mRing;
  SampleRing& mDownstream;
  std::atomic<int64_t>& mInputFrames;
  std::vector<const float*> mPlanes;
  std::vector<float> mInterleaved;
  std::vector<float> mSideInterleaved;
  std::vector<std::vector<float>> mPlanar;
  bool mSideEnded = false;
  std::string mError;
  int64_t mFrames = 0;
  double mPeak = 0.0;
};

} // namespace varnel::host
