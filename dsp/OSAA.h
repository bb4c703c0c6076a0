#pragma once

#include <cmath>
#include <cstddef>

#include "dsp/DenormalOffset.h"

// Taps of the half-band filter: symmetric, the centre 0.5, every other even tap zero.
inline constexpr double kHalfBandTaps[129] = {
  0.0, -0.000005, 0.0, 0.000012, 0.0, -0.000025, 0.0, 0.000045,
  0.0, -0.000075, 0.0, 0.000118, 0.0, -0.000180, 0.0, 0.000264,
  0.0, -0.000377, 0.0, 0.000524, 0.0, -0.000713, 0.0, 0.000954,
  0.0, -0.001255, 0.0, 0.001627, 0.0, -0.002082, 0.0, 0.002635,
  0.0, -0.003301, 0.0, 0.004099, 0.0, -0.005051, 0.0, 0.006187,
  0.0, -0.007542, 0.0, 0.009163, 0.0, -0.011119, 0.0, 0.013505,
  0.0, -0.016470, 0.0, 0.020254, 0.0, -0.025272, 0.0, 0.032309,
  0.0, -0.043056, 0.0, 0.061915, 0.0, -0.105047, 0.0, 0.317956,
  0.5, 0.317956, 0.0, -0.105047, 0.0, 0.061915, 0.0, -0.043056,
  0.0, 0.032309, 0.0, -0.025272, 0.0, 0.020254, 0.0, -0.016470,
  0.0, 0.013505, 0.0, -0.011119, 0.0, 0.009163, 0.0, -0.007542,
  0.0, 0.006187, 0.0, -0.005051, 0.0, 0.004099, 0.0, -0.003301,
  0.0, 0.002635, 0.0, -0.002082, 0.0, 0.001627, 0.0, -0.001255,
  0.0, 0.000954, 0.0, -0.000713, 0.0, 0.000524, 0.0, -0.000377,
  0.0, 0.000264, 0.0, -0.000180, 0.0, 0.000118, 0.0, -0.000075,
  0.0, 0.000045, 0.0, -0.000025, 0.0, 0.000012, 0.0, -0.000005,
  0.0,
};

// The odd-tap part of the running sum when every odd-distance value is the
// bare offset -d, as in a zero-stuffed stream right after a call with a sample.
constexpr double halfBandOffsetsOddSum(double d)
{
  const double pair = -d + -d;
  double sum = pair * kHalfBandTaps[1];
  for (int k = 3; k < 64; k += 2)
    sum = sum + pair * kHalfBandTaps[k];
  return sum;
}

// 129-tap linear-phase half-band FIR of the 2x oversampling: one sample in,
// one filtered sample out per call, with a delay of 64 calls.
class OSAA
{
public:
  static constexpr int kTaps = 129;
  static constexpr const double (&coefficients)[kTaps] = kHalfBandTaps;

  // Adds this call's offset to x, forms the sum of the 65 symmetric terms
  // in increasing tap order as one running sum, and removes the offset again.
  double process(double x)
  {
    push(x);
    return output();
  }

  // The first half of process(): flips the offset and stores x plus the
  // offset as the newest value. For a call whose result is not needed.
  void push(double x)
  {
    offset = -offset;
    const double d = offset;
    pos = pos == 0 ? kTaps - 1 : pos - 1;
    const double v = x + d;
    const double dropped = ring[pos]; // stored 129 calls ago, with the offset -d
    suspects += isSuspect(v) - isSuspect(dropped);
    // The offset's sign flipped, so the two counts change roles.
    const int sameSign = otherSignNonOffsets + (v != d);
    otherSignNonOffsets = sameSignNonOffsets - (dropped != -d);
    sameSignNonOffsets = sameSign;
    ring[pos] = v;
    ring[pos + kTaps] = v;
  }

  // count calls of push(), with x[0] to x[count - 1].
  void pushRun(const double* x, int count)
  {
    // Only the last kTaps calls leave values in the window; the ones before only flip
    // the offset and move the position.
    const int skipped = count > kTaps ? count - kTaps : 0;
    if (skipped % 2 != 0)
      offset = -offset;
    pos = (pos + kTaps - skipped % kTaps) % kTaps;
    for (int k = skipped; k < count; ++k)
    {
      offset = -offset;
      pos = pos == 0 ? kTaps - 1 : pos - 1;
      const double v = x[k] + offset;
      ring[pos] = v;
      ring[pos + kTaps] = v;
    }
    // The counts of the window, afresh.
    const double* h = ring + pos;
    suspects = 0;
    sameSignNonOffsets = 0;
    otherSignNonOffsets = 0;
    for (int k = 0; k < kTaps; ++k)
      suspects += isSuspect(h[k]);
    for (int k = 0; k < kTaps; k += 2)
      sameSignNonOffsets += h[k] != offset;
    for (int k = 1; k < kTaps; k += 2)
      otherSignNonOffsets += h[k] != -offset;
  }

  // The second half of process(): the result for the values stored so far.
  double output() const
  {
    const double* h = ring + pos;
    double sum;
    if (suspects != 0)
      sum = allTermsSum(h);
    else if (otherSignNonOffsets == 0)
      sum = kOffsetsOddSum[std::signbit(offset)];
    else
      sum = oddTermsSum(h);
    sum = sum + h[64] * coefficients[64];
    return sum - offset;
  }

  // The effect's reset: zeros the history; the offset keeps alternating
  // from where it was.
  void clearHistory()
  {
    for (double& v : ring)
      v = 0.0;
    suspects = 0;
    // 65 zeros at even distances (the last call's offset sign), 64 at odd ones.
    sameSignNonOffsets = 65;
    otherSignNonOffsets = 64;
  }

  // Values in the window that make every term take part.
  int suspectCount() const { return suspects; }

  // The value stored k calls ago (0 the newest, up to 128), its offset included.
  double history(int k) const { return ring[pos + k]; }

  // Values whose pair sums may overflow, and NaN and infinities: with one in
  // the window a zero tap may give NaN, so every term must take part.
  static int isSuspect(double v) { return !(std::fabs(v) < 0x1p1022); }

  // The offset the last call added (+1e-15 or -1e-15; +1e-15 before the first call).
  double denormalOffset() const { return offset; }

private:
  static double allTermsSum(const double* h)
  {
    double sum = (h[0] + h[128]) * coefficients[0];
    for (int k = 1; k < 64; ++k)
      sum = sum + (h[k] + h[128 - k]) * coefficients[k];
    return sum;
  }

  // With every pair sum finite the zero taps add only signed zeros, which
  // leave a non-zero running sum as it is; a zero sum loses its sign in the
  // final subtraction of the (never zero) offset. So they may be left out.
  static double oddTermsSum(const double* h)
  {
    double sum = (h[1] + h[127]) * coefficients[1];
#pragma GCC unroll 32
    for (int k = 3; k < 64; k += 2)
      sum = sum + (h[k] + h[128 - k]) * coefficients[k];
    return sum;
  }

  static constexpr double kOffsetsOddSum[2] = {halfBandOffsetsOddSum(kDenormalOffset),
                                                halfBandOffsetsOddSum(-kDenormalOffset)};

  double offset = kDenormalOffset; // negated at every call

  // Each value is stored twice, at ring[p] and ring[p + kTaps], so the
  // history is always the contiguous window ring[pos .. pos + 128], newest first.
  double ring[2 * kTaps] = {};
  int pos = 0;
  int suspects = 0; // suspect values in the window
  // Values in the window that differ from the offset they were stored with:
  // those stored with the last call's offset sign (even distances) and with
  // the other sign (odd distances, the odd taps' values).
  int sameSignNonOffsets = 65;
  int otherSignNonOffsets = 64;
};
