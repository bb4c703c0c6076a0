#pragma once

#include <cstdint>

// Ring-buffer sample delay of up to 44100 samples; the length is given per call.
class maxiDelayline
{
public:
  static constexpr int32_t kCapacity = 44100;

  // Returns gain times the input of `size` calls earlier (0.0 before any was
  // stored). Sizes of 0 or less act as 1; sizes above the capacity act as the
  // capacity, so no call addresses outside the buffer.
  double dl(double input, int32_t size)
  {
    if (size > kCapacity)
      size = kCapacity;
    if (position >= size)
      position = 0;
    output = buffer[position];
    buffer[position] = static_cast<double>(gain) * input;
    ++position;
    return output;
  }

  // The effect's reset: rewinds to slot 0, keeps the stored samples.
  void rewind()
  {
    position = 0;
    output = 0.0;
  }

  int32_t position = 0;
  double output = 0.0;
  double buffer[kCapacity] = {};
  float gain = 1.0f;
};
