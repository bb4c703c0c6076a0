// Runs each DSP class over a fixed pseudo-random signal and prints one hash
// of the output bit patterns per case. The x86-64 and the arm64 build must
// print the same lines; a differing line names the class that diverged.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "dsp/Biquad.h"
#include "dsp/OSAA.h"
#include "dsp/VUClass.h"
#include "dsp/compressor.h"
#include "dsp/maxiDelayline.h"
#include "tests/support/BitHash.h"
#include "tests/support/Noise.h"

namespace
{

using testsupport::BitHash;
using testsupport::Noise;

constexpr int kLength = 48000;

// Programme-like material: bursts of noise and a sine at changing levels, so
// the detector attacks, holds and releases and the knee is crossed both ways;
// a few special values at the end reach the guarded paths.
std::vector<double> makeSignal()
{
  // Levels 0, -8, ... -40 dB; plain arithmetic only, so the input itself
  // cannot differ between machines.
  const double levels[] = {1.0, 0.3981, 0.1585, 0.0631, 0.02512, 0.01};
  std::vector<double> x(kLength);
  Noise noise(0x5eed1234abcdULL);
  for (int n = 0; n < kLength; ++n)
  {
    const int segment = n / 4000;
    // Parabolic approximation of a 240 Hz sine at 48 kHz.
    const double p = (n % 200) / 100.0 - 1.0;
    const double tone = 4.0 * p * (1.0 - std::fabs(p));
    x[n] = levels[segment % 6] * (segment % 2 ? tone : noise.next());
  }
  const double special[] = {0.0, -0.0, 1e-310, -1e-310, 4.0, -4.0, 1e300, -1e300};
  for (int i = 0; i < 8; ++i)
    x[kLength - 200 + i * 3] = special[i];
  return x;
}

void print(const char* name, const BitHash& hash)
{
  std::printf("%-28s %016llx\n", name, static_cast<unsigned long long>(hash.value()));
}

void biquads(const std::vector<double>& x)
{
  struct Case
  {
    const char* name;
    int type;
    double fc, q, gain;
  };
  const Case cases[] = {
    {"biquad.lowpass", Biquad::kLowpass, 0.1, 0.707, 0.0},
    {"biquad.highpass", Biquad::kHighpass, 0.0004, 0.5, 0.0},
    {"biquad.bandpass", Biquad::kBandpass, 500.0 / 48000.0, 0.05, 0.0},
    {"biquad.notch", Biquad::kNotch, 0.2, 2.0, 0.0},
    {"biquad.peak+6", Biquad::kPeak, 0.05, 1.0, 6.0},
    {"biquad.peak-6", Biquad::kPeak, 0.05, 1.0, -6.0},
    {"biquad.lowshelf+3", Biquad::kLowshelf, 0.01, 0.707, 3.0},
    {"biquad.highshelf-9", Biquad::kHighshelf, 0.3, 0.707, -9.0},
  };
  for (const Case& c : cases)
  {
    Biquad b(c.type, c.fc, c.q, c.gain);
    BitHash h;
    h.add(b.a0), h.add(b.a1), h.add(b.a2), h.add(b.b1), h.add(b.b2);
    for (double v : x)
      h.add(b.process(v * 0.25));
    print(c.name, h);
  }
}

void osaa(const std::vector<double>& x)
{
  auto f = std::make_unique<OSAA>();
  BitHash h;
  for (double v : x)
  {
    h.add(f->process(v));
    h.add(f->process(0.0));
  }
  print("osaa.2x", h);
}

void detector(const std::vector<double>& x)
{
  struct Case
  {
    const char* name;
    int mode;
    double attack, release, hold, rate;
  };
  const Case cases[] = {
    {"vktcomp.44k1", 0, 10.0, 100.0, 5.0, 44100.0},
    {"vktcomp.96k", 0, 0.5, 1000.0, 0.0, 96000.0},
    {"vktcomp.mode1", 1, 10.0, 50.0, 1.0, 48000.0},
  };
  for (const Case& c : cases)
  {
    VKTCOMP d;
    d.init(c.mode, c.attack, c.release, c.hold, c.rate);
    BitHash h;
    h.add(d.attackCoef), h.add(d.releaseCoef);
    for (double v : x)
      h.add(d.process(v));
    print(c.name, h);
  }

  // Times that follow the envelope, as the effect drives them.
  VKTCOMP d;
  d.init(0, 10.0, 100.0, 2.0, 48000.0);
  BitHash h;
  for (double v : x)
  {
    d.setAttack(1.0 + 40.0 * d.envelope);
    d.setRelease(30.0 + 400.0 * d.envelope);
    h.add(d.process(v));
  }
  print("vktcomp.varying-times", h);
}

void gainComputer(const std::vector<double>& x)
{
  struct Case
  {
    const char* name;
    double ratio, threshold, knee;
  };
  const Case cases[] = {
    {"compressor.hard-4:1-24dB", 4.0, -24.0, 0.0},
    {"compressor.soft-8:1-30dB", 8.0, -30.0, 0.5},
    {"compressor.soft-2:1-40dB", 2.0, -40.0, 1.0},
  };
  for (const Case& c : cases)
  {
    compressor comp;
    comp.init(0, 5.0, 80.0, 1.0, 48000.0);
    comp.reset(c.ratio, c.threshold, c.knee);
    BitHash h;
    for (double v : x)
    {
      h.add(comp.process(v));
      h.add(comp.gainDB);
    }
    print(c.name, h);
  }
}

void meter(const std::vector<double>& x)
{
  VUClass vu;
  BitHash h;
  h.add(VUClass::coefficient(48000.0));
  for (double v : x)
    h.add(vu.Process(v, 48000.0));
  print("vuclass", h);
}

void delay(const std::vector<double>& x)
{
  auto line = std::make_unique<maxiDelayline>();
  line->gain = 0.7f;
  BitHash h;
  int n = 0;
  for (double v : x)
    h.add(line->dl(v, 64 + (n++ / 1000) % 50));
  print("maxidelayline", h);
}

} // namespace

int main()
{
  const std::vector<double> x = makeSignal();
  biquads(x);
  osaa(x);
  detector(x);
  gainComputer(x);
  meter(x);
  delay(x);
  return 0;
}
