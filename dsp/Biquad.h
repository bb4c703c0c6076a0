#pragma once

// One second-order filter section (transposed direct form II) with seven
// response types, set by a normalised frequency, a Q and a gain in dB.
class Biquad
{
public:
  enum Type { kLowpass = 0, kHighpass, kBandpass, kNotch, kPeak, kLowshelf, kHighshelf };

  Biquad() = default;
  Biquad(int type, double Fc, double Q, double peakGainDB);
  ~Biquad() {}

  void setBiquad(int type, double Fc, double Q, double peakGainDB);
  void setType(int type);
  void setFc(double Fc);
  void setQ(double Q);
  void setPeakGain(double peakGainDB);
  void calcBiquad();

  double process(double x)
  {
    const double y = a0 * x + z1;
    z1 = (a1 * x + z2) - b1 * y;
    z2 = a2 * x - b2 * y;
    return y;
  }

  int type = kLowpass;
  double a0 = 1.0, a1 = 0.0, a2 = 0.0;
  double b1 = 0.0, b2 = 0.0;
  double Fc = 0.5;
  double Q = 0.707;
  double peakGain = 0.0;
  double z1 = 0.0, z2 = 0.0;
};
