// Reset, block processing and the meter hand-over of the effect.
#include <algorithm>
#include <cmath>

#include "plugin/Varnel.h"

namespace {

constexpr int kDryDelay = 64;     // samples; the delay of the up- and down-sampling filters in series
constexpr int kChunkFrames = 128; // frames per pass over the block's scratch arrays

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

// The chain runs in three passes over chunks of the block: colouring and
// detector input, then the detector and gain law (each step needs the one
// before), then the gain stage and output. Every value is computed exactly as
// in one pass per sample; the passes only let the processor overlap the work
// that does not wait for the detector.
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

  const double thrDB = ThresholdToDB(threshold);
  const double vuCoef = VUClass::coefficient(fs); // the rate is fixed, so is the meter's factor
  const double detectorRate = mComp.sampleRate;
  // Each detector step uses one of the two coefficients that the previous
  // sample's times give, so only that one is computed. The block's first step
  // uses the stored coefficients; the last times are stored after the block.
  bool timesPending = false;
  double attackMs = 0.0;
  double releaseMs = 0.0;
  const auto attackCoef = [&] { return timesPending ? VKTCOMP::coefficient(attackMs, detectorRate) : mComp.attackCoef; };
  const auto releaseCoef = [&] { return timesPending ? VKTCOMP::coefficient(releaseMs, detectorRate) : mComp.releaseCoef; };

  double colouredL[kChunkFrames];
  double colouredR[kChunkFrames];
  double targets[kChunkFrames];
  double gainsDB[kChunkFrames];

  for (int start = 0; start < nFrames; start += kChunkFrames)
  {
    const int n = std::min(kChunkFrames, nFrames - start);
    const double* inL = inputs[0] + start;
    const double* inR = inputs[1] + start;
    const double* sideL = inputs[2] + start;
    const double* sideR = inputs[3] + start;
    double* outL = outputs[0] + start;
    double* outR = outputs[1] + start;

    // Colouring and the detector's input and table target.
    double d = mDenormalOffset;
    for (int i = 0; i < n; ++i)
    {
      const double cL = Saturate(RoundToFloat(mInputBandL.process(RoundToFloat(inL[i] - d))));
      const double cR = Saturate(RoundToFloat(mInputBandR.process(RoundToFloat(inR[i] - d))));
      d = -d;
      mSaturated[0] = cL;
      mSaturated[1] = cR;
      const bool external = mExtSidechain.load(std::memory_order_relaxed) == 1;
      const double sL = external ? sideL[i] : cL;
      const double sR = external ? sideR[i] : cR;
      mSidechain[0] = sL;
      mSidechain[1] = sR;
      mDetectorIn = RoundToFloat(mSidechainHPF.process(RoundToFloat((sL + sR) * 0.5)));
      colouredL[i] = cL;
      colouredR[i] = cR;
      targets[i] = VKTCOMP::target(mDetectorIn);
    }

    // Detector step, gain law, then the times and settings for the next step.
    for (int i = 0; i < n; ++i)
    {
      const double env = mComp.approach(targets[i], attackCoef, releaseCoef);
      const double gainDB = mComp.calcGain(env);
      mGainDB = gainDB;
      gainsDB[i] = gainDB;
      attackMs = 15.0 - 12.0 * gainDB;
      releaseMs = 40.0 - 32.0 * gainDB;
      timesPending = true;
      mComp.setHold(0.0);
      mComp.setRatio(mCompression.load(std::memory_order_relaxed));
      mComp.setThreshold(thrDB);
      mComp.setKnee(0.25);
    }

    // Gain stage at the base rate or at twice the rate, mix, output, meter.
    for (int i = 0; i < n; ++i)
    {
      mDenormalOffset = -mDenormalOffset;
      const double cL = colouredL[i];
      const double cR = colouredR[i];
      mOSWork[0] = cL;
      mOSWork[1] = cR;
      const double g = std::exp(gainsDB[i] * kGainDBToLinear);
      mGain = g;
      double wetL, wetR, dryL, dryR;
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
        dryL = mDryDelayL.dl(inL[i], kDryDelay);
        dryR = mDryDelayR.dl(inR[i], kDryDelay);
      }
      else
      {
        wetL = g * Saturate(cL);
        wetR = g * Saturate(cR);
        dryL = inL[i];
        dryR = inR[i];
      }
      mWet[0] = wetL;
      mWet[1] = wetR;
      const double outputGain = mOutputGain.load(std::memory_order_relaxed);
      mWetOut[0] = outputGain * wetL;
      mWetOut[1] = outputGain * wetR;
      mDry[0] = dryL;
      mDry[1] = dryR;
      const double mix = mMix.load(std::memory_order_relaxed);
      mOut[0] = (1.0 - mix) * dryL + mix * mWetOut[0];
      mOut[1] = (1.0 - mix) * dryR + mix * mWetOut[1];
      double meterGain;
      if (mEngaged.load(std::memory_order_relaxed) != 0)
      {
        outL[i] = mOut[0] - mDenormalOffset;
        outR[i] = mOut[1] - mDenormalOffset;
        meterGain = g; // exp of the same gain in dB
      }
      else
      {
        outL[i] = inL[i];
        outR[i] = inR[i];
        meterGain = 0.0;
      }
      mMeterGain = meterGain;
      mVUValue = mVU.step(meterGain, vuCoef);
    }
  }
  if (timesPending)
  {
    mComp.setAttack(attackMs);
    mComp.setRelease(releaseMs);
  }

  // Zero frames still queue the reading (the previous one again) and check the latency.
  mMeterQueue.Push(iplug::ParamTuple(kMeter, mVUValue));
  const int latency = mEngaged.load(std::memory_order_relaxed) * GetOversampling().latency;
  if (latency != GetLatency())
    SetLatency(latency);
}

void Varnel::OnIdle()
{
  iplug::ParamTuple reading;
  while (mMeterQueue.Pop(reading))
    SendParameterValueFromDelegate(reading.idx, reading.value, false);
}
