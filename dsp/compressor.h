#pragma once

#include <cmath>
#include <cstdint>

// Transfer table of the detector: header fields, then the entries the step reads.
struct CVKTTable
{
  float firstValue;
  float endValue;
  float indexScale;
  int32_t entryCount;
  float entries[200];
};

// Entry i of either table stands for the input magnitude i / kCVKTIndexScale.
extern const CVKTTable CVKT_table;     // inputs whose sign bit is clear
extern const CVKTTable CVKT_neg_table; // inputs whose sign bit is set

// The gain computer's dB to linear conversion: exp(dB * kGainDBToLinear), ln 10 / 20 to 13 digits.
inline constexpr double kGainDBToLinear = 0.1151292546497;

// The step's own constants: the float32 index scale and the exact last entries.
inline constexpr double kCVKTIndexScale = 142.14300537109375;
inline constexpr double kCVKTEnd = -0.006948855705559254;
inline constexpr double kCVKTNegEnd = 0.11755026876926422;

// Table-driven rectifier with an attack, hold and release envelope.
class VKTCOMP
{
public:
  // One-pole factor that leaves 1 % of the distance to a target after ms.
  static double coefficient(double ms, double sampleRate)
  {
    return std::pow(0.01, 1.0 / (sampleRate * ms * 0.001));
  }

  // Table target of one input: 0 for NaN, the last entry from index 199 on.
  static double target(double x)
  {
    const bool negative = std::signbit(x);
    const double s = std::fabs(x) * kCVKTIndexScale;
    if (!(s < 199.0))
      return std::isnan(s) ? 0.0 : negative ? kCVKTNegEnd : kCVKTEnd;
    const int i = static_cast<int>(s);
    const double f = s - i;
    // Chosen by index rather than by a branch: the sign of audio is hard to predict.
    const float* T = kTables[negative]->entries;
    return (1.0 - f) * static_cast<double>(T[i]) + f * static_cast<double>(T[i + 1]);
  }

  virtual void init(int mode_, double attackMs, double releaseMs, double holdMs, double sampleRate_)
  {
    mode = mode_;
    sampleRate = sampleRate_;
    attackCoef = coefficient(attackMs, sampleRate);
    releaseCoef = coefficient(releaseMs, sampleRate);
    holdSamples = holdSamplesFor(holdMs);
    envelope = 0.0;
    holdCounter = 0;
  }

  virtual double process(double x)
  {
    return approach(mode == 1 ? 0.0 : target(x), [this] { return attackCoef; }, [this] { return releaseCoef; });
  }

  // One detector step toward t = target(x). Each coefficient callable runs
  // only when its branch is taken, so a caller may compute just the one the
  // step uses. Mode 1 reads no table and never attacks: after the hold it
  // releases toward 0, so the envelope decays rather than chasing an
  // undefined target.
  template <class AttackCoef, class ReleaseCoef>
  double approach(double t, AttackCoef attack, ReleaseCoef release)
  {
    const bool table = mode != 1;
    if (!table)
      t = 0.0;
    if (table && t > envelope)
    {
      envelope = (envelope - t) * attack() + t;
      holdCounter = 0;
    }
    else if (holdCounter >= holdSamples)
      envelope = (envelope - t) * release() + t;
    else
      ++holdCounter;
    return envelope;
  }

  void setAttack(double ms) { attackCoef = coefficient(ms, sampleRate); }
  void setRelease(double ms) { releaseCoef = coefficient(ms, sampleRate); }
  void setHold(double ms) { holdSamples = holdSamplesFor(ms); }

  double attackCoef = 0.9793314582608171;
  double releaseCoef = 0.9979136668688285;
  double envelope = 0.0;
  double sampleRate = 44100.0;
  int32_t holdCounter = 0;
  int32_t holdSamples = 0;
  int32_t mode = 0;

private:
  static constexpr const CVKTTable* kTables[2] = {&CVKT_table, &CVKT_neg_table};

  // Truncated toward zero; values outside int32 saturate (NaN gives no hold).
  int32_t holdSamplesFor(double ms) const
  {
    const double n = ms / 1000.0 * sampleRate;
    if (!(n > -2147483648.0))
      return n < 0.0 ? INT32_MIN : 0;
    if (n >= 2147483647.0)
      return INT32_MAX;
    return static_cast<int32_t>(n);
  }
};

// Gain computer in dB: threshold and ratio with a quadratic soft knee
// centred on the threshold, never above 0 dB.
class compressor : public VKTCOMP
{
public:
  compressor() { reset(4.0, 0.0, 0.0); }

  double process(double x) override
  {
    VKTCOMP::process(x);
    const double g = std::exp(calcGain(envelope) * kGainDBToLinear);
    return x * g;
  }

  void reset(double ratio_, double thresholdDB, double kneeFactor_)
  {
    limit = 0;
    gainDB = 0.0;
    ratio = ratio_;
    threshold = thresholdDB;
    kneeFactor = kneeFactor_;
    updateKnee();
  }

  // An equal value changes nothing; NaN never compares equal, so it always stores.
  void setRatio(double ratio_)
  {
    if (ratio_ != ratio)
    {
      ratio = ratio_;
      updateKnee();
    }
  }
  void setThreshold(double thresholdDB)
  {
    if (thresholdDB != threshold)
    {
      threshold = thresholdDB;
      updateKnee();
    }
  }
  void setKnee(double kneeFactor_)
  {
    if (kneeFactor_ != kneeFactor)
    {
      kneeFactor = kneeFactor_;
      updateKnee();
    }
  }

  double calcGain(double e)
  {
    const double level = std::log(std::fabs(e)) * 8.685889638065037;
    slope = limit ? 1.0 : 1.0 - 1.0 / ratio;
    double g;
    if (kneeWidth > 0.0 && level > kneeLower && kneeUpper > level)
    {
      slope = slope * ((level - kneeLower) / kneeWidth * 0.5);
      g = (kneeLower - level) * slope;
    }
    else
    {
      g = (threshold - level) * slope;
      if (!(0.0 > g))
        g = 0.0;
    }
    gainDB = g;
    return g;
  }

  double gainDB = 0.0;
  double kneeFactor = 0.0;
  double ratio = 4.0;
  double threshold = 0.0;
  double kneeWidth = 0.0;
  double kneeLower = 0.0;
  double kneeUpper = 0.0;
  double slope = 0.75;
  int32_t limit = 0;

private:
  void updateKnee()
  {
    kneeWidth = -(kneeFactor * threshold);
    kneeLower = threshold - kneeWidth * 0.5;
    kneeUpper = threshold + kneeWidth * 0.5;
    slope = limit ? 1.0 : 1.0 - 1.0 / ratio;
  }
};
