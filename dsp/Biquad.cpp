#include "dsp/Biquad.h"

#include <cmath>

// A section built from a type outside 0..6 computes no coefficients; it keeps
// the identity set of the default section, so it passes audio unchanged.
Biquad::Biquad(int type_, double Fc_, double Q_, double peakGainDB)
  : type(type_), Fc(Fc_), Q(Q_), peakGain(peakGainDB)
{
  calcBiquad();
  z1 = z2 = 0.0;
}

void Biquad::setBiquad(int type_, double Fc_, double Q_, double peakGainDB)
{
  type = type_;
  Fc = Fc_;
  Q = Q_;
  peakGain = peakGainDB;
  calcBiquad();
}

void Biquad::setType(int type_)
{
  type = type_;
  calcBiquad();
}

void Biquad::setFc(double Fc_)
{
  Fc = Fc_;
  calcBiquad();
}

void Biquad::setQ(double Q_)
{
  Q = Q_;
  calcBiquad();
}

void Biquad::setPeakGain(double peakGainDB)
{
  peakGain = peakGainDB;
  calcBiquad();
}

// Sums run left to right and the products keep the order below, so the
// coefficients agree to the last bit wherever the same libm is used.
void Biquad::calcBiquad()
{
  const double V = std::pow(10.0, std::fabs(peakGain) / 20.0);
  const double K = std::tan(Fc * 3.141592653589793);
  const double K2 = K * K;
  if (type < kLowpass || type > kHighshelf)
    return;

  double num0, num1, num2, den0, den1, den2;
  if (type <= kNotch)
  {
    const double q = K / Q;
    den0 = 1.0 + q + K2;
    den1 = 2.0 * (K2 - 1.0);
    den2 = 1.0 - q + K2;
    const double norm = 1.0 / den0;
    switch (type)
    {
      case kLowpass:
        a0 = K2 * norm;
        a1 = 2.0 * a0;
        a2 = a0;
        break;
      case kHighpass:
        a0 = 1.0 * norm;
        a1 = -2.0 * norm;
        a2 = 1.0 * norm;
        break;
      case kBandpass:
        a0 = q * norm;
        a1 = 0.0;
        a2 = -a0;
        break;
      default: // notch
        a0 = (1.0 + K2) * norm;
        a1 = (2.0 * (K2 - 1.0)) * norm;
        a2 = (1.0 + K2) * norm;
        break;
    }
    b1 = den1 * norm;
    b2 = den2 * norm;
    return;
  }

  // Peak and shelves: the cut rows are the boost rows with numerator and
  // denominator exchanged, so -g dB is the exact inverse of +g dB.
  const double q = (1.0 / Q) * K;
  const double v = (V / Q) * K;
  const double plain0 = 1.0 + q + K2;
  const double plain1 = 2.0 * (K2 - 1.0);
  const double plain2 = 1.0 - q + K2;
  double shaped0, shaped1, shaped2;
  if (type == kPeak)
  {
    shaped0 = 1.0 + v + K2;
    shaped1 = 2.0 * (K2 - 1.0);
    shaped2 = 1.0 - v + K2;
  }
  else if (type == kLowshelf)
  {
    const double VK2 = V * K * K;
    shaped0 = 1.0 + v + VK2;
    shaped1 = 2.0 * (VK2 - 1.0);
    shaped2 = 1.0 - v + VK2;
  }
  else
  {
    shaped0 = V + v + K2;
    shaped1 = 2.0 * (K2 - V);
    shaped2 = V - v + K2;
  }
  if (peakGain >= 0.0)
  {
    num0 = shaped0; num1 = shaped1; num2 = shaped2;
    den0 = plain0; den1 = plain1; den2 = plain2;
  }
  else
  {
    num0 = plain0; num1 = plain1; num2 = plain2;
    den0 = shaped0; den1 = shaped1; den2 = shaped2;
  }
  const double norm = 1.0 / den0;
  a0 = num0 * norm;
  a1 = num1 * norm;
  a2 = num2 * norm;
  b1 = den1 * norm;
  b2 = den2 * norm;
}
