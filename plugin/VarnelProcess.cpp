// Reset, block processing and the meter hand-over of the effect.
#include <algorithm>
#include <cmath>
#include <limits>

#include "plugin/Varnel.h"

#include "dsp/HalfBandRun.h"

namespace {

constexpr int kDryDelay = 64;     // samples; the delay of the up- and down-sampling filters in series
constexpr int kChunkFrames = 256; // frames per pass over the block's scratch arrays
// Detector times in ms: these plus 12 and 32 ms per dB of gain reduction.
constexpr double kRestAttackMs = 15.0;
constexpr double kRestReleaseMs = 40.0;

double ThresholdToDB(double value) { return ((value + 1.0) * 0.25) * 96.0 - 96.0; }

// The colouring polynomial: y plus -35 dB of its fifth and sixth powers.
double Saturate(double y)
{
  const double y5 = y * y * y * y * y;
  return y + 0.01778279410038923 * (y5 + y5 * y);
}

// Nearest single-precision value, widened again. The empty asm pins the float:
// GCC 12's basic-block vectorizer dropped this round trip in the loops below.
double RoundToFloat(double v)
{
  float f = static_cast<float>(v);
#if defined(__GNUC__) && defined(__x86_64__)
  asm("" : "+x"(f));
#elif defined(__GNUC__) && defined(__aarch64__)
  asm("" : "+w"(f));
#else
  volatile float pinned = f;
  f = pinned;
#endif
  return static_cast<double>(f);
}

// Guards at the edges of the chain against samples no audio source gives
// (NaN, infinities, values far beyond full scale). Every one leaves the
// values of ordinary audio, and of anything the chain keeps finite, as they are.

// A non-finite sample counts as silence.
double FiniteOrSilence(double x) { return std::fabs(x) <= std::numeric_limits<double>::max() ? x : 0.0; }

// The largest magnitude the colouring takes in: the band-pass gives at most
// about 2.8 times its input, and twice through the colouring polynomial then
// stays a finite double (1e8 gives about 1e292; 1e9 would overflow).
constexpr double kColouringInputLimit = 1e8;

// Limits v to [-limit, limit], and NaN to 0.
double Limit(double v, double limit)
{
  if (std::fabs(v) <= limit) // every ordinary sample
    return v;
  return v > 0.0 ? limit : v < 0.0 ? -limit : 0.0;
}

double ColouringInput(double x)
{
  if (std::fabs(x) <= kColouringInputLimit) // every ordinary sample
    return x;
  return Limit(FiniteOrSilence(x), kColouringInputLimit);
}

// Within the range of single precision, where the host's samples and the
// detector's roundings live; beyond it they would be infinite.
double WithinFloat(double v) { return Limit(v, std::numeric_limits<float>::max()); }

} // namespace

void Varnel::OnReset()
{
  mComp.VKTCOMP::init(0, 10.0, 100.0, 0.0, GetSampleRate());
  mComp.reset(10.0, 0.0, 10.0);
  mUpsamplerL.clearHistory();
  mDownsamplerL.clearHistory();
  mUpsamplerR.clearHistory();
  mDownsamplerR.clearHistory();
  mDryDelayL.rewind();
  mDryDelayR.rewind();
}

// The state the passes of one block share: set up once, carried from chunk to chunk.
struct Varnel::BlockState
{
  double thrDB;
  double vuCoef;       // the rate is fixed, so is the meter's factor
  double detectorRate;
  // Each detector step uses one of the two coefficients that the previous
  // sample's times give, so only that one is computed. The block's first step
  // uses the stored coefficients; the last times are stored after the block.
  bool timesPending = false;
  double attackMs = 0.0;
  double releaseMs = 0.0;
  // Without gain reduction the times are exactly 15 and 40 ms; their
  // coefficients are taken from here, which also lets the processor run
  // ahead of the gain law while nothing is reduced.
  double restAttackCoef;
  double restReleaseCoef;
};

// One chunk of the block: its inputs and what each pass hands to the next.
struct Varnel::Chunk
{
  int n;
  const double* in[4]; // left, right, side-chain left and right
  double colouredL[kChunkFrames];
  double colouredR[kChunkFrames];
  double sidechainMeans[kChunkFrames];
  double gains[kChunkFrames];
  double wet[2][kChunkFrames]; // of the oversampled samples: after the gain, before the output gain
  double dry[2][kChunkFrames]; // of the oversampled samples: delayed
  double processed[2][kChunkFrames];
};

// The chain runs in three passes over chunks of the block: colouring, then
// the detector and gain law (each detector step needs the one before), then
// the gain stage, output and meter. Every value is computed exactly as in one
// pass per sample. The split keeps the work that does not wait for the
// detector out of the detector's loop, whose library calls would push it
// through memory, and lets the 2x path take a whole run of samples at once.
void Varnel::ProcessBlock(double** inputs, double** outputs, int nFrames)
{
  const double fs = GetSampleRate();
  const double threshold = mThreshold.load(std::memory_order_relaxed);
  const double hpf = mHPF.load(std::memory_order_relaxed);
  mSidechainHPF.setBiquad(Biquad::kHighpass, hpf / fs, 0.707, 0.0);
  mInputBandL.setBiquad(Biquad::kBandpass, 500.0 / fs, 0.007, 0.0);
  mInputBandR.setBiquad(Biquad::kBandpass, 500.0 / fs, 0.007, 0.0);

  if (mEngaged.load(std::memory_order_relaxed) == 0)
  {
    const int nChannels = NChannelsConnected(iplug::kOutput);
    for (int c = 0; c < nChannels; ++c)
      for (int i = 0; i < nFrames; ++i)
        outputs[c][i] = inputs[c][i];
    if (GetLatency() != 0)
      SetLatency(0);
    mMeterQueue.Push(iplug::ParamTuple(kMeter, 0.0));
    return;
  }

  const double detectorRate = mComp.sampleRate;
  BlockState block{.thrDB = ThresholdToDB(threshold),
                   .vuCoef = VUClass::coefficient(fs),
                   .detectorRate = detectorRate,
                   .restAttackCoef = VKTCOMP::coefficient(kRestAttackMs, detectorRate),
                   .restReleaseCoef = VKTCOMP::coefficient(kRestReleaseMs, detectorRate)};
  Chunk chunk;
  for (int start = 0; start < nFrames; start += kChunkFrames)
  {
    chunk.n = std::min(kChunkFrames, nFrames - start);
    for (int c = 0; c < 4; ++c)
      chunk.in[c] = inputs[c] + start;
    ColourPass(chunk);
    DetectorPass(chunk, block);
    GainPass(chunk, block);
    // Written after the passes: the host may process in place.
    std::copy(chunk.processed[0], chunk.processed[0] + chunk.n, outputs[0] + start);
    std::copy(chunk.processed[1], chunk.processed[1] + chunk.n, outputs[1] + start);
  }
  if (block.timesPending)
  {
    mComp.setAttack(block.attackMs);
    mComp.setRelease(block.releaseMs);
  }

  // Zero frames still queue the reading (the previous one again) and check the latency.
  mMeterQueue.Push(iplug::ParamTuple(kMeter, mVUValue));
  const int latency = mEngaged.load(std::memory_order_relaxed) * GetOversampling().latency;
  if (latency != GetLatency())
    SetLatency(latency);
}

// The passes work on local copies, which the compiler can keep in registers;
// the members get the last sample's values after each pass.

// Colouring and the side-chain pair. Render thread.
void Varnel::ColourPass(Chunk& chunk)
{
  const double* inL = chunk.in[0];
  const double* inR = chunk.in[1];
  const double* sideL = chunk.in[2];
  const double* sideR = chunk.in[3];
  Biquad bandL = mInputBandL, bandR = mInputBandR;
  double d = mDenormalOffset;
  double cL = 0.0, cR = 0.0, sL = 0.0, sR = 0.0;
  for (int i = 0; i < chunk.n; ++i)
  {
    cL = Saturate(RoundToFloat(bandL.process(RoundToFloat(ColouringInput(inL[i]) - d))));
    cR = Saturate(RoundToFloat(bandR.process(RoundToFloat(ColouringInput(inR[i]) - d))));
    d = -d;
    const bool external = mExtSidechain.load(std::memory_order_relaxed) == 1;
    sL = external ? FiniteOrSilence(sideL[i]) : cL;
    sR = external ? FiniteOrSilence(sideR[i]) : cR;
    chunk.colouredL[i] = cL;
    chunk.colouredR[i] = cR;
    chunk.sidechainMeans[i] = RoundToFloat(WithinFloat((sL + sR) * 0.5));
  }
  mInputBandL = bandL;
  mInputBandR = bandR;
  mSaturated[0] = cL;
  mSaturated[1] = cR;
  mSidechain[0] = sL;
  mSidechain[1] = sR;
}

// Detector input, detector step, gain law and linear gain, then the times and
// settings for the next step. Render thread.
void Varnel::DetectorPass(Chunk& chunk, BlockState& block)
{
  compressor comp = mComp;
  Biquad hpf = mSidechainHPF;
  double detectorIn = mDetectorIn;
  double gainDB = mGainDB;
  // Locals, so that the stores of the gains need not be read back.
  bool timesPending = block.timesPending;
  double attackMs = block.attackMs, releaseMs = block.releaseMs;
  const double rate = block.detectorRate;
  const double restAttackCoef = block.restAttackCoef, restReleaseCoef = block.restReleaseCoef;
  const auto attackCoef = [&] {
    if (!timesPending)
      return comp.attackCoef;
    return attackMs == kRestAttackMs ? restAttackCoef : VKTCOMP::coefficient(attackMs, rate);
  };
  const auto releaseCoef = [&] {
    if (!timesPending)
      return comp.releaseCoef;
    return releaseMs == kRestReleaseMs ? restReleaseCoef : VKTCOMP::coefficient(releaseMs, rate);
  };
  for (int i = 0; i < chunk.n; ++i)
  {
    detectorIn = RoundToFloat(WithinFloat(hpf.process(chunk.sidechainMeans[i])));
    gainDB = comp.calcGain(comp.approach(VKTCOMP::target(detectorIn), attackCoef, releaseCoef));
    chunk.gains[i] = gainDB == 0.0 ? 1.0 : std::exp(gainDB * kGainDBToLinear);
    attackMs = kRestAttackMs - 12.0 * gainDB;
    releaseMs = kRestReleaseMs - 32.0 * gainDB;
    comp.setRatio(mCompression.load(std::memory_order_relaxed));
    if (!timesPending)
    {
      // Hold, threshold and knee are the same for every sample of the
      // block: after the first sample's calls the others change nothing.
      comp.setHold(0.0);
      comp.setThreshold(block.thrDB);
      comp.setKnee(0.25);
      timesPending = true;
    }
  }
  block.timesPending = timesPending;
  block.attackMs = attackMs;
  block.releaseMs = releaseMs;
  mComp = comp;
  mSidechainHPF = hpf;
  mDetectorIn = detectorIn;
  mGainDB = gainDB;
}

// Gain stage at the base rate or at twice the rate, mix, output, meter. Render thread.
void Varnel::GainPass(Chunk& chunk, const BlockState& block)
{
  const int n = chunk.n;
  int factors[kChunkFrames];
  for (int i = 0; i < n; ++i)
    factors[i] = GetOversampling().factor;
  // The oversampled runs' wet and dry samples first; the others are formed below.
  for (int begin = 0; begin < n;)
  {
    int end = begin + 1;
    while (end < n && factors[end] == factors[begin])
      ++end;
    if (factors[begin] == 2)
      OversampledRun(chunk, begin, end);
    begin = end;
  }

  double offset = mDenormalOffset;
  VUClass vu = mVU;
  double vuValue = mVUValue;
  double meterGain = 0.0, outL = 0.0, outR = 0.0, outputGain = 0.0;
  double wetL = 0.0, wetR = 0.0, dryL = 0.0, dryR = 0.0;
  for (int i = 0; i < n; ++i)
  {
    offset = -offset;
    const double g = chunk.gains[i];
    if (factors[i] == 2)
    {
      wetL = chunk.wet[0][i];
      wetR = chunk.wet[1][i];
      dryL = chunk.dry[0][i];
      dryR = chunk.dry[1][i];
    }
    else
    {
      wetL = g * Saturate(chunk.colouredL[i]);
      wetR = g * Saturate(chunk.colouredR[i]);
      dryL = FiniteOrSilence(chunk.in[0][i]);
      dryR = FiniteOrSilence(chunk.in[1][i]);
    }
    outputGain = mOutputGain.load(std::memory_order_relaxed);
    const double mix = mMix.load(std::memory_order_relaxed);
    outL = (1.0 - mix) * dryL + mix * (outputGain * wetL);
    outR = (1.0 - mix) * dryR + mix * (outputGain * wetR);
    if (mEngaged.load(std::memory_order_relaxed) != 0)
    {
      chunk.processed[0][i] = WithinFloat(outL - offset);
      chunk.processed[1][i] = WithinFloat(outR - offset);
      meterGain = g; // exp of the same gain in dB
    }
    else
    {
      chunk.processed[0][i] = chunk.in[0][i];
      chunk.processed[1][i] = chunk.in[1][i];
      meterGain = 0.0;
    }
    vuValue = vu.step(meterGain, block.vuCoef);
  }
  mDenormalOffset = offset;
  mVU = vu;
  mVUValue = vuValue;
  mOSWork[0] = chunk.colouredL[n - 1];
  mOSWork[1] = chunk.colouredR[n - 1];
  mGain = chunk.gains[n - 1];
  mWet[0] = wetL;
  mWet[1] = wetR;
  mWetOut[0] = outputGain * wetL;
  mWetOut[1] = outputGain * wetR;
  mDry[0] = dryL;
  mDry[1] = dryR;
  mOut[0] = outL;
  mOut[1] = outR;
  mMeterGain = meterGain;
}

// Samples [begin, end) of the chunk at twice the rate. Per host sample each half-band filter
// takes two calls: the up-sampler the coloured sample, then 0.0; the down-sampler the wet
// values of those two sub-samples, of which only the first call's result is used. No filter's
// window holds its own results: the up-samplers' hold coloured samples and zeros, the
// down-samplers' values made from the up-samplers' results. So the up-samplers' results for
// the whole run are formed first, then the down-samplers', calls side by side. Render thread.
void Varnel::OversampledRun(Chunk& chunk, int begin, int end)
{
  constexpr int kBack = 64; // host samples that a call's window reaches back
  const int r = end - begin;
  for (int c = 0; c < 2; ++c)
  {
    OSAA& up = c == 0 ? mUpsamplerL : mUpsamplerR;
    OSAA& down = c == 0 ? mDownsamplerL : mDownsamplerR;
    const double* coloured = (c == 0 ? chunk.colouredL : chunk.colouredR) + begin;
    const double* gains = chunk.gains + begin;
    double* wet = chunk.wet[c] + begin;

    // The values each filter stores (input plus offset) at its first and second call of the
    // host samples begin - 64 to end - 1, at index kBack + i for sample begin + i.
    double upFirst[kBack + kChunkFrames], upSecond[kBack + kChunkFrames];
    double downFirst[kBack + kChunkFrames], downSecond[kBack + kChunkFrames];
    for (int j = 0; j < kBack; ++j)
    {
      upSecond[kBack - 1 - j] = up.history(2 * j);
      upFirst[kBack - 1 - j] = up.history(2 * j + 1);
      downSecond[kBack - 1 - j] = down.history(2 * j);
      downFirst[kBack - 1 - j] = down.history(2 * j + 1);
    }
    // Each first call adds the negated offset of the call before, each second call that one.
    const double upOffset = up.denormalOffset();
    const double downOffset = down.denormalOffset();
    double sums[kChunkFrames], firstIn[kChunkFrames], secondIn[kChunkFrames];
    for (int i = 0; i < r; ++i)
    {
      upFirst[kBack + i] = coloured[i] + -upOffset;
      upSecond[kBack + i] = 0.0 + upOffset;
    }
    // A first call's odd distances hold the second calls' values of the samples before it,
    // a second call's those of the first calls up to its own sample. The up-sampler's second
    // calls store the bare offset, so its first calls' sums are mostly one and the same.
    bool bareOffsets = true;
    for (int k = 0; k < kBack + r; ++k)
      bareOffsets &= upSecond[k] == upOffset;
    if (bareOffsets)
      std::fill(sums, sums + r, halfband::OddSum(upSecond + kBack - 1));
    else
      halfband::OddSums(upSecond + kBack - 1, sums, r);
    for (int i = 0; i < r; ++i)
    {
      const double u = (sums[i] + upFirst[kBack + i - 32] * OSAA::coefficients[64]) - -upOffset;
      firstIn[i] = 2.0 * (gains[i] * Saturate(u));
      downFirst[kBack + i] = firstIn[i] + -downOffset;
    }
    halfband::OddSums(upFirst + kBack, sums, r);
    for (int i = 0; i < r; ++i)
    {
      const double z = (sums[i] + upSecond[kBack + i - 32] * OSAA::coefficients[64]) - upOffset;
      secondIn[i] = 2.0 * (gains[i] * Saturate(z));
      downSecond[kBack + i] = secondIn[i] + downOffset;
    }
    halfband::OddSums(downSecond + kBack - 1, sums, r);
    for (int i = 0; i < r; ++i)
      wet[i] = (sums[i] + downFirst[kBack + i - 32] * OSAA::coefficients[64]) - -downOffset;

    // A value that may overflow, or NaN, makes a filter add every term, zero taps
    // included; then the calls are made one by one instead. The run's new values are
    // tested here, those already in a window by the filter itself.
    int suspects = up.suspectCount() + down.suspectCount();
    for (int i = 0; i < r; ++i)
      suspects += OSAA::isSuspect(upFirst[kBack + i]) + OSAA::isSuspect(downFirst[kBack + i]) +
                  OSAA::isSuspect(downSecond[kBack + i]);
    if (suspects != 0)
      for (int i = 0; i < r; ++i)
      {
        down.push(2.0 * (gains[i] * Saturate(up.process(coloured[i]))));
        const double z = up.process(0.0);
        wet[i] = down.output();
        down.push(2.0 * (gains[i] * Saturate(z)));
      }
    else
    {
      double calls[2 * kChunkFrames];
      for (int i = 0; i < r; ++i)
      {
        calls[2 * i] = coloured[i];
        calls[2 * i + 1] = 0.0;
      }
      up.pushRun(calls, 2 * r);
      for (int i = 0; i < r; ++i)
      {
        calls[2 * i] = firstIn[i];
        calls[2 * i + 1] = secondIn[i];
      }
      down.pushRun(calls, 2 * r);
    }

    maxiDelayline& delay = c == 0 ? mDryDelayL : mDryDelayR;
    for (int i = begin; i < end; ++i)
      chunk.dry[c][i] = delay.dl(FiniteOrSilence(chunk.in[c][i]), kDryDelay);
  }
  mOSOut[0] = chunk.wet[0][end - 1];
  mOSOut[1] = chunk.wet[1][end - 1];
}

void Varnel::OnIdle()
{
  iplug::ParamTuple reading;
  while (mMeterQueue.Pop(reading))
    SendParameterValueFromDelegate(reading.idx, reading.value, false);
}
