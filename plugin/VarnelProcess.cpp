// Reset, block processing and the meter hand-over of the effect.
#include <algorithm>
#include <cmath>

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

  const double thrDB = ThresholdToDB(threshold);
  const double vuCoef = VUClass::coefficient(fs); // the rate is fixed, so is the meter's factor
  const double detectorRate = mComp.sampleRate;
  // Each detector step uses one of the two coefficients that the previous
  // sample's times give, so only that one is computed. The block's first step
  // uses the stored coefficients; the last times are stored after the block.
  bool timesPending = false;
  double attackMs = 0.0;
  double releaseMs = 0.0;
  // Without gain reduction the times are exactly 15 and 40 ms; their
  // coefficients are taken from here, which also lets the processor run
  // ahead of the gain law while nothing is reduced.
  const double restAttackCoef = VKTCOMP::coefficient(kRestAttackMs, detectorRate);
  const double restReleaseCoef = VKTCOMP::coefficient(kRestReleaseMs, detectorRate);

  double colouredL[kChunkFrames];
  double colouredR[kChunkFrames];
  double sidechainMeans[kChunkFrames];
  double gainsDB[kChunkFrames];
  double gains[kChunkFrames];
  double processed[2][kChunkFrames];

  for (int start = 0; start < nFrames; start += kChunkFrames)
  {
    const int n = std::min(kChunkFrames, nFrames - start);
    const double* inL = inputs[0] + start;
    const double* inR = inputs[1] + start;
    const double* sideL = inputs[2] + start;
    const double* sideR = inputs[3] + start;

    // The passes work on local copies, which the compiler can keep in
    // registers; the members get the last sample's values after each pass.

    // Colouring and the side-chain pair.
    {
      Biquad bandL = mInputBandL, bandR = mInputBandR;
      double d = mDenormalOffset;
      double cL = 0.0, cR = 0.0, sL = 0.0, sR = 0.0;
      for (int i = 0; i < n; ++i)
      {
        cL = Saturate(RoundToFloat(bandL.process(RoundToFloat(inL[i] - d))));
        cR = Saturate(RoundToFloat(bandR.process(RoundToFloat(inR[i] - d))));
        d = -d;
        const bool external = mExtSidechain.load(std::memory_order_relaxed) == 1;
        sL = external ? sideL[i] : cL;
        sR = external ? sideR[i] : cR;
        colouredL[i] = cL;
        colouredR[i] = cR;
        sidechainMeans[i] = RoundToFloat((sL + sR) * 0.5);
      }
      mInputBandL = bandL;
      mInputBandR = bandR;
      mSaturated[0] = cL;
      mSaturated[1] = cR;
      mSidechain[0] = sL;
      mSidechain[1] = sR;
    }

    // Detector input, detector step, gain law and linear gain, then the
    // times and settings for the next step.
    {
      compressor comp = mComp;
      Biquad hpf = mSidechainHPF;
      double detectorIn = mDetectorIn;
      const auto attackCoef = [&] {
        if (!timesPending)
          return comp.attackCoef;
        return attackMs == kRestAttackMs ? restAttackCoef : VKTCOMP::coefficient(attackMs, detectorRate);
      };
      const auto releaseCoef = [&] {
        if (!timesPending)
          return comp.releaseCoef;
        return releaseMs == kRestReleaseMs ? restReleaseCoef : VKTCOMP::coefficient(releaseMs, detectorRate);
      };
      for (int i = 0; i < n; ++i)
      {
        detectorIn = RoundToFloat(hpf.process(sidechainMeans[i]));
        const double gainDB = comp.calcGain(comp.approach(VKTCOMP::target(detectorIn), attackCoef, releaseCoef));
        gainsDB[i] = gainDB;
        gains[i] = gainDB == 0.0 ? 1.0 : std::exp(gainDB * kGainDBToLinear);
        attackMs = kRestAttackMs - 12.0 * gainDB;
        releaseMs = kRestReleaseMs - 32.0 * gainDB;
        comp.setRatio(mCompression.load(std::memory_order_relaxed));
        if (!timesPending)
        {
          // Hold, threshold and knee are the same for every sample of the
          // block: after the first sample's calls the others change nothing.
          comp.setHold(0.0);
          comp.setThreshold(thrDB);
          comp.setKnee(0.25);
          timesPending = true;
        }
      }
      mComp = comp;
      mSidechainHPF = hpf;
      mDetectorIn = detectorIn;
      mGainDB = gainsDB[n - 1];
    }

    // Gain stage at the base rate or at twice the rate, mix, output, meter.
    {
      double offset = mDenormalOffset;
      VUClass vu = mVU;
      double vuValue = mVUValue;
      double g = 0.0, meterGain = 0.0;
      double wetL = 0.0, wetR = 0.0, dryL = 0.0, dryR = 0.0, outL = 0.0, outR = 0.0;
      double outputGain = 0.0;
      for (int i = 0; i < n; ++i)
      {
        offset = -offset;
        const double cL = colouredL[i];
        const double cR = colouredR[i];
        g = gains[i];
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
        outputGain = mOutputGain.load(std::memory_order_relaxed);
        const double mix = mMix.load(std::memory_order_relaxed);
        outL = (1.0 - mix) * dryL + mix * (outputGain * wetL);
        outR = (1.0 - mix) * dryR + mix * (outputGain * wetR);
        if (mEngaged.load(std::memory_order_relaxed) != 0)
        {
          processed[0][i] = outL - offset;
          processed[1][i] = outR - offset;
          meterGain = g; // exp of the same gain in dB
        }
        else
        {
          processed[0][i] = inL[i];
          processed[1][i] = inR[i];
          meterGain = 0.0;
        }
        vuValue = vu.step(meterGain, vuCoef);
      }
      // Written after the pass: the host may process in place.
      std::copy(processed[0], processed[0] + n, outputs[0] + start);
      std::copy(processed[1], processed[1] + n, outputs[1] + start);
      mDenormalOffset = offset;
      mVU = vu;
      mVUValue = vuValue;
      mOSWork[0] = colouredL[n - 1];
      mOSWork[1] = colouredR[n - 1];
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
