// Reset, block processing and the meter hand-over of the effect.
#include <algorithm>
#include <cmath>
#include <limits>

#include "plugin/Varnel.h"

namespace {

constexpr int kDryDelay = 64;     // samples; the delay of the up- and down-sampling filters in series
constexpr int kChunkFrames = 128; // frames per pass over the block's scratch arrays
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
double FiniteOrSilence(double x) { return std::isfinite(x) ? x : 0.0; }

// The largest magnitude the colouring takes in: the band-pass gives at most
// about 2.8 times its input, and twice through the colouring polynomial then
// stays a finite double (1e8 gives about 1e292; 1e9 would overflow).
constexpr double kColouringInputLimit = 1e8;

double ColouringInput(double x)
{
  return std::clamp(FiniteOrSilence(x), -kColouringInputLimit, kColouringInputLimit);
}

// Within the range of single precision, where the host's samples and the
// detector's roundings live; beyond it they would be infinite. Not for NaN.
double WithinFloat(double v)
{
  constexpr double kFloatMax = std::numeric_limits<float>::max();
  return std::clamp(v, -kFloatMax, kFloatMax);
}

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
  double processed[2][kChunkFrames];
};

// The chain runs in three passes over chunks of the block: colouring, then
// the detector and gain law (each detector step needs the one before), then
// the gain stage, output and meter. Every value is computed exactly as in one
// pass per sample; the split only lets the processor overlap the work that
// does not wait for the detector.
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

// Colouring and the side-chain pair.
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
// settings for the next step.
void Varnel::DetectorPass(Chunk& chunk, BlockState& block)
{
  compressor comp = mComp;
  Biquad hpf = mSidechainHPF;
  double detectorIn = mDetectorIn;
  double gainDB = mGainDB;
  const auto attackCoef = [&] {
    if (!block.timesPending)
      return comp.attackCoef;
    return block.attackMs == kRestAttackMs ? block.restAttackCoef : VKTCOMP::coefficient(block.attackMs, block.detectorRate);
  };
  const auto releaseCoef = [&] {
    if (!block.timesPending)
      return comp.releaseCoef;
    return block.releaseMs == kRestReleaseMs ? block.restReleaseCoef : VKTCOMP::coefficient(block.releaseMs, block.detectorRate);
  };
  for (int i = 0; i < chunk.n; ++i)
  {
    detectorIn = RoundToFloat(WithinFloat(hpf.process(chunk.sidechainMeans[i])));
    gainDB = comp.calcGain(comp.approach(VKTCOMP::target(detectorIn), attackCoef, releaseCoef));
    chunk.gains[i] = gainDB == 0.0 ? 1.0 : std::exp(gainDB * kGainDBToLinear);
    block.attackMs = kRestAttackMs - 12.0 * gainDB;
    block.releaseMs = kRestReleaseMs - 32.0 * gainDB;
    comp.setRatio(mCompression.load(std::memory_order_relaxed));
    if (!block.timesPending)
    {
      // Hold, threshold and knee are the same for every sample of the
      // block: after the first sample's calls the others change nothing.
      comp.setHold(0.0);
      comp.setThreshold(block.thrDB);
      comp.setKnee(0.25);
      block.timesPending = true;
    }
  }
  mComp = comp;
  mSidechainHPF = hpf;
  mDetectorIn = detectorIn;
  mGainDB = gainDB;
}

// Gain stage at the base rate or at twice the rate, mix, output, meter.
void Varnel::GainPass(Chunk& chunk, const BlockState& block)
{
  const double* inL = chunk.in[0];
  const double* inR = chunk.in[1];
  double offset = mDenormalOffset;
  VUClass vu = mVU;
  double vuValue = mVUValue;
  double g = 0.0, meterGain = 0.0;
  double wetL = 0.0, wetR = 0.0, dryL = 0.0, dryR = 0.0, outL = 0.0, outR = 0.0;
  double outputGain = 0.0;
  for (int i = 0; i < chunk.n; ++i)
  {
    offset = -offset;
    const double cL = chunk.colouredL[i];
    const double cR = chunk.colouredR[i];
    g = chunk.gains[i];
    if (GetOversampling().factor == 2)
    {
      // First sub-sample: the coloured samples; second: zeros. The
      // down-samplers' second results are never used, so never formed.
      mDownsamplerL.push(2.0 * (g * Saturate(mUpsamplerL.process(cL))));
      mDownsamplerR.push(2.0 * (g * Saturate(mUpsamplerR.process(cR))));
      mUpsamplerL.push(0.0);
      mUpsamplerR.push(0.0);
      double results[4];
      OSAA::outputs(mDownsamplerL, mDownsamplerR, mUpsamplerL, mUpsamplerR, results);
      mDownsamplerL.push(2.0 * (g * Saturate(results[2])));
      mDownsamplerR.push(2.0 * (g * Saturate(results[3])));
      wetL = results[0];
      wetR = results[1];
      mOSOut[0] = wetL;
      mOSOut[1] = wetR;
      dryL = mDryDelayL.dl(FiniteOrSilence(inL[i]), kDryDelay);
      dryR = mDryDelayR.dl(FiniteOrSilence(inR[i]), kDryDelay);
    }
    else
    {
      wetL = g * Saturate(cL);
      wetR = g * Saturate(cR);
      dryL = FiniteOrSilence(inL[i]);
      dryR = FiniteOrSilence(inR[i]);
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
      chunk.processed[0][i] = inL[i];
      chunk.processed[1][i] = inR[i];
      meterGain = 0.0;
    }
    vuValue = vu.step(meterGain, block.vuCoef);
  }
  mDenormalOffset = offset;
  mVU = vu;
  mVUValue = vuValue;
  mOSWork[0] = chunk.colouredL[chunk.n - 1];
  mOSWork[1] = chunk.colouredR[chunk.n - 1];
  mGain = g;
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

void Varnel::OnIdle()
{
  iplug::ParamTuple reading;
  while (mMeterQueue.Pop(reading))
    SendParameterValueFromDelegate(reading.idx, reading.value, false);
}
