#pragma once

#include <cmath>

// Ballistics of the gain-reduction needle: 300 ms to 1 % of the distance,
// with a target 1.25 % beyond the magnitude in the direction of travel.
class VUClass
{
public:
  // Per-call factor for calls at sampleRate; constant for a fixed rate.
  static double coefficient(double sampleRate)
  {
    return std::exp(-4.60517018599 / (sampleRate * 0.3));
  }

  double Process(double x, double sampleRate) { return step(x, coefficient(sampleRate)); }

  // The same step with the factor computed once by coefficient().
  double step(double x, double coef)
  {
    const double a = std::fabs(x);
    const double target = level < a ? a * 1.0125 : a * 0.9875;
    level = (level - target) * coef + target;
    return level;
  }

  double level = 1.0;
};
