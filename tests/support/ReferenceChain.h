/*
 * Runs stereo blocks through a compressor one sample at a time. Each input is filtered and
 * saturated; that pair, or an external one, feeds the detector, whose gain scales a wet path that
 * is saturated again and mixed with the input. Filters, detector and offset carry over between
 * calls, so blocks must arrive in order.
 */
#pragma once
// The effect's per-sample chain in its plain one-pass form: both detector
// coefficients set every sample, the meter's factor computed per call, all
// eight half-band calls through the shift-register filter. The effect must
// give the same bits.

#include <cmath>

#include "dsp/Biquad.h"
#include "dsp/DenormalOffset.h"
#include "dsp/VUClass.h"
#include "dsp/compressor.h"
#include "dsp/maxiDelayline.h"
#include "tests/support/ReferenceOSAA.h"

struct ReferenceSettings
{
  double threshold = 3.0;   // "Threshold" value
  double compression = 2.0; // ratio
  double outputGain = 1.0;  // linear
  double hpf = 20.0;
  double mix = 1.0;
  int external = 0;
  int engaged = 1;
  int factor = 0;
  int latency = 0;
};

class ReferenceChain
{
public:
  explicit ReferenceChain(double fs) : rate(fs) { reset(); }

  void reset()
  {
    comp.init(0, 10.0, 100.0, 0.0, rate);
    comp.reset(10.0, 0.0, 10.0);
    for (ReferenceOSAA* f : {&upL, &downL, &upR, &downR})
      f->clearHistory();
    delayL.position = delayR.position = 0;
    delayL.output = delayR.output = 0.0;
  }

  void process(double* const* in, double* const* out, int n, const ReferenceSettings& s)
  {
    hpf.setBiquad(1, s.hpf / rate, 0.707, 0.0);
    bandL.setBiquad(2, 500.0 / rate, 0.007, 0.0);
    bandR.setBiquad(2, 500.0 / rate, 0.007, 0.0);
    // Bypass advances no filter, detector or offset, so engaging again resumes from the state the
    // last engaged block left.
    if (s.engaged == 0)
    {
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < 2; ++c)
          out[c][i] = in[c][i];
      latency = 0;
      meter = 0.0;
      return;
    }
    // Maps the setting linearly to decibels: 3.0 gives 1.0 * 96 - 96 = 0, and 1.0 gives -48.
    const double thrDB = ((s.threshold + 1.0) * 0.25) * 96.0 - 96.0;
    for (int i = 0; i < n; ++i)
    {
      // The offset changes sign every sample. The input loses d, and since offset is then -d,
      // subtracting it at the output adds d back.
      const double d = offset;
      offset = -d;
      const double cL = saturate(toFloat(bandL.process(toFloat(in[0][i] - d))));
      const double cR = saturate(toFloat(bandR.process(toFloat(in[1][i] - d))));
      const double sL = s.external == 1 ? in[2][i] : cL;
      const double sR = s.external == 1 ? in[3][i] : cR;
      const double detIn = toFloat(hpf.process(toFloat((sL + sR) * 0.5)));
      const double env = comp.VKTCOMP::process(detIn);
      const double gainDB = comp.calcGain(env);
      // These setters follow process and calcGain, so they act from the next sample at the
      // earliest. A gainDB of -5 sets attack 75 and release 200.
      comp.setAttack(15.0 - 12.0 * gainDB);
      comp.setRelease(40.0 - 32.0 * gainDB);
      comp.setHold(0.0);
      comp.setRatio(s.compression);
      comp.setThreshold(thrDB);
      comp.setKnee(0.25);
      const double g = std::exp(gainDB * 0.1151292546497);
      double wetL, wetR, dryL, dryR;
      if (s.factor == 2)
      {
        wetL = downL.process(2.0 * (g * saturate(upL.process(cL))));
        wetR = downR.process(2.0 * (g * saturate(upR.process(cR))));
        // The zero that follows each sample at double rate. The results are dropped, but the calls
        // must stay because they move the filter histories on.
        downL.process(2.0 * (g * saturate(upL.process(0.0))));
        downR.process(2.0 * (g * saturate(upR.process(0.0))));
        // Each symmetric half-band filter delays by 64 steps at double rate, 128 for the pair, so
        // the dry path waits 64 samples to stay aligned.
        dryL = delayL.dl(in[0][i], 64);
        dryR = delayR.dl(in[1][i], 64);
      }
      else
      {
        wetL = g * saturate(cL);
        wetR = g * saturate(cR);
        dryL = in[0][i];
        dryR = in[1][i];
      }
      const double outL = (1.0 - s.mix) * dryL + s.mix * (s.outputGain * wetL);
      const double outR = (1.0 - s.mix) * dryR + s.mix * (s.outputGain * wetR);
      out[0][i] = outL - offset;
      out[1][i] = outR - offset;
      meter = vu.Process(std::exp(gainDB * 0.1151292546497), rate);
    }
    latency = s.engaged * s.latency;
  }

  double meter = 0.0; // the reading the last block queued
  int latency = 0;

private:
  static double toFloat(double v)
  {
    volatile float f = static_cast<float>(v);
    return f;
  }
  static double saturate(double y)
  {
    // The curve is lopsided: 1 becomes about 1.0356, while -1 stays -1 because its fifth and sixth
    // powers cancel.
    const double y5 = y * y * y * y * y;
    return y + 0.01778279410038923 * (y5 + y5 * y);
  }

  double rate;
  compressor comp;
  Biquad hpf, bandL, bandR;
  ReferenceOSAA upL, downL, upR, downR;
  maxiDelayline delayL, delayR;
  VUClass vu;
  double offset = kDenormalOffset;
};
